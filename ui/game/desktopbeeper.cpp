#include "beeper.h"

#include <QtWidgets/QApplication>

#if ZEMBRIK_HAVE_CANBERRA
#include <QtCore/QLibrary>

#include <canberra.h>
#endif

namespace zembrik {
namespace {

#if ZEMBRIK_HAVE_CANBERRA
// The X bell is usually silent and Wayland has none, so the sound theme's bell is played
// through libcanberra. The library is opened on first use: start-up does not pay for it, and a
// system without it still beeps through Qt.
//
// One context serves the whole process and is never destroyed, as canberra-gtk keeps its own.
// Destroying a context unloads its sound driver, and PipeWire's ALSA plugin leaves its global
// state (about 17 KB) behind each time it is unloaded.
class CanberraBell
{
public:
    static CanberraBell &instance()
    {
        static auto *const bell = new CanberraBell;
        return *bell;
    }

    bool play()
    {
        if (!m_tried) {
            m_tried = true;
            open();
        }
        return m_context
                && m_play(m_context, 0, CA_PROP_EVENT_ID, "bell-window-system",
                          CA_PROP_EVENT_DESCRIPTION, "Game over", nullptr)
                == CA_SUCCESS;
    }

private:
    CanberraBell() = default;

    void open()
    {
        m_library.setFileNameAndVersion(QStringLiteral("canberra"), 0);
        auto create = reinterpret_cast<decltype(&ca_context_create)>(
                m_library.resolve("ca_context_create"));
        auto changeProps = reinterpret_cast<decltype(&ca_context_change_props)>(
                m_library.resolve("ca_context_change_props"));
        m_play = reinterpret_cast<decltype(&ca_context_play)>(m_library.resolve("ca_context_play"));
        if (!create || !changeProps || !m_play || create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            return;
        }
        changeProps(m_context, CA_PROP_APPLICATION_NAME, "Zembrik", CA_PROP_APPLICATION_ID,
                    "org.zembrik.Zembrik", CA_PROP_APPLICATION_ICON_NAME, "org.zembrik.Zembrik",
                    nullptr);
    }

    QLibrary m_library;
    bool m_tried = false;
    ca_context *m_context = nullptr;
    decltype(&ca_context_play) m_play = nullptr;
};
#endif

class DesktopBeeper : public Beeper
{
public:
    void beep() override
    {
#if ZEMBRIK_HAVE_CANBERRA
        if (CanberraBell::instance().play())
            return;
#endif
        QApplication::beep();
    }
};

} // namespace

std::unique_ptr<Beeper> makeDesktopBeeper()
{
    return std::make_unique<DesktopBeeper>();
}

} // namespace zembrik
