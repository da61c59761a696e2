// The on-screen display of the playback master: a small skinned panel that
// shows for a moment after a volume key, a wheel notch or a middle click on
// the tray icon.  It takes no focus and no click, and one panel is reused.
#pragma once

#include <QWidget>

class QTimer;

class TOsd : public QWidget
{
    Q_OBJECT
public:
    explicit TOsd(QWidget *parent = nullptr);

    // Shows `name` at `value` (0..99, or a percent up to 150 past full
    // scale), muted or not, in the looks' colours
    // (black or white, coloured or silver borders), centred low on the
    // screen under the pointer, for about 1.5 s.
    void showValue(const QString &name, int value, bool muted, bool black, bool colored);
    QString text() const;
    // A value as shown: 0..99 as is, above that as a percent ("130 %").
    static QString valueText(int value);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QTimer *hideTimer = nullptr;
    QString name;
    int value = 0;
    bool muted = false;
    bool black = true;
    bool colored = true;
};
