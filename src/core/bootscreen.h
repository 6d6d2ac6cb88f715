#pragma once

#include "host/clock.h"
#include "host/elements.h"
#include "host/form.h"

class Shell;

struct BootElements
{
    BootElements(QWidget *surface, Shell &shell);
    host::Label 开机Logo;
    host::Shape 进度条边框;
    host::PictureBox Progress;
    host::Timer Timer1; // grows the bar and checks the files
    host::Timer Timer2; // fades the boot out and hands over
};

// The first window: black, the system's name and a progress bar that checks
// the configuration files as it grows; then it waits for the daily picture,
// fades out and hands over to the status bar and the desktop.
class BootScreen final : public host::FormOf<BootElements, Shell>
{
public:
    explicit BootScreen(Shell &shell);

    static constexpr qint32 kProgressStep = 100;
    static constexpr int kFadeStep = 15;

    qint32 ProgressCount = 0;
    qint32 BootAlpha = 255;

    // The daily picture has settled (downloaded, or none to fetch): the
    // boot fades out. Nothing once the boot has handed over.
    void pictureSettled();
    // A configuration file is missing: the progress stops where it is.
    void stopForMissingFiles();

private:
    void wire(BootElements &e) override;
    void loaded() override;
    void placeOnScreen();
    void screenResized() override;
    bool fadeByColour(int alpha) override;
    void progressTick();
    void fadeTick();
};
