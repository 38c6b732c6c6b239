#pragma once

// A beep that the test can count instead of hear.

#include "ui/game/beeper.h"

class CountingBeeper : public zembrik::Beeper
{
public:
    explicit CountingBeeper(int *count)
        : m_count(count)
    { }
    void beep() override { ++*m_count; }

private:
    int *m_count;
};
