// The keyboard's volume keys: raise, lower, mute and the microphone's mute.
//
// On X11 the keys are grabbed on the root window, but only where no other
// program holds them (a desktop with its own volume handling keeps them).
// Under KDE they are registered with the session's global shortcuts
// instead, as KDE's own mixers do.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>
#include <vector>

enum class VolumeKey { Raise, Lower, Mute, MicMute };

class TVolumeKeys : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit TVolumeKeys(QObject *parent = nullptr);
    ~TVolumeKeys() override;

    // Takes the keys up (`on`) or lets them go.  The microphone key is taken
    // only with `micMute`.
    void setActive(bool on, bool micMute);
    bool active() const { return on; }
    // The keys this instance holds, by name ("XF86AudioRaiseVolume" ...).
    QStringList held() const;

    std::function<void(VolumeKey)> OnKey;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private slots:
    void kdePressed(const QString &component, const QString &action, qlonglong timestamp);

private:
    struct Grab
    {
        VolumeKey key;
        uint8_t keycode;
    };
    void grabX11(bool micMute);
    void releaseX11();
    bool registerKde(bool micMute);
    void releaseKde();

    bool on = false;
    bool kde = false;
    bool filtering = false;
    std::vector<Grab> grabs;
    std::vector<VolumeKey> kdeKeys;
    // Keys another program holds: said once per run.
    std::vector<VolumeKey> toldTaken;
};

const char *volumeKeyName(VolumeKey key);
