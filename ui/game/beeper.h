#pragma once

#include <memory>

namespace zembrik {

/// The end-of-game beep, behind an interface so that tests can count it.
class Beeper
{
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

/// The desktop's bell: the sound theme's bell through libcanberra where it plays, otherwise
/// QApplication::beep(). The sound back end is loaded at the first beep, not at start-up.
std::unique_ptr<Beeper> makeDesktopBeeper();

} // namespace zembrik
