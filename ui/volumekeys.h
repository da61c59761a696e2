// The keyboard's volume keys: raise, lower, mute and the microphone's mute,
// and a shortcut that moves the sound to the next output (with Shift, the
// next input).
//
// On X11 the keys are grabbed on the root window, but only where no other
// program holds them (a desktop with its own volume handling keeps them); a
// key held elsewhere is asked for again now and then, so that it answers
// once that program lets it go.  Under KDE they are registered with the
// session's global shortcuts instead, as KDE's own mixers do.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QTimer;

enum class VolumeKey { Raise, Lower, Mute, MicMute, NextOutput, NextInput };

// A key with its modifiers, written as "Super+F12" or "Ctrl+Alt+O".
struct ShortcutKey
{
    uint32_t keysym = 0; // none when 0
    uint16_t mods = 0;   // X11's Shift, Control, Mod1 (Alt) and Mod4 (Super) masks
    int qtKey = 0;       // the same for KDE's shortcuts: Qt's key with its modifiers
    bool valid() const { return keysym != 0; }
    bool operator==(const ShortcutKey &) const = default;
};

// The key a name like "Super+F12" stands for: modifiers Super, Ctrl, Alt
// and Shift, then F1..F24, a letter or a digit.  Invalid for anything else.
ShortcutKey shortcutNamed(const QString &name);

class TVolumeKeys : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit TVolumeKeys(QObject *parent = nullptr);
    ~TVolumeKeys() override;

    // Takes the keys up (`on`) or lets them go.  The microphone key is taken
    // only with `micMute`; the output's shortcut only when it is valid, and
    // with Shift added for the inputs.
    void setActive(bool on, bool micMute, const ShortcutKey &outputKey = {});
    bool active() const { return on; }
    // Asks again for the keys another program held: those it let go since
    // answer from now on.
    void retry();
    // The keys this instance holds, by name ("XF86AudioRaiseVolume" ...,
    // "NextOutput", "NextInput"), in the order they are listed above.
    QStringList held() const;

    std::function<void(VolumeKey)> OnKey;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private slots:
    void kdePressed(const QString &component, const QString &action, qlonglong timestamp);

private:
    struct Wanted
    {
        VolumeKey key;
        uint32_t keysym;
        uint16_t mods;
        int qtKey;
        QString shown; // in messages
    };
    struct Grab
    {
        VolumeKey key;
        uint8_t keycode;
        uint16_t mods;
    };
    void grabX11();
    void releaseX11();
    bool registerKde();
    void releaseKde();

    bool on = false;
    bool kde = false;
    bool filtering = false;
    std::vector<Wanted> wanted;
    std::vector<Wanted> missing; // wanted, but another program holds them
    QTimer *retryTimer = nullptr;
    std::vector<Grab> grabs;
    std::vector<VolumeKey> kdeKeys;
    // Keys another program holds: said once per run.
    std::vector<VolumeKey> toldTaken;
};

const char *volumeKeyName(VolumeKey key);
