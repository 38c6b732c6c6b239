// Watches a program's windows from outside, through the X server, so that a benchmark times the
// real program with nothing of the benchmark compiled into it.
//
//   windowprobe frame -- PROGRAM [ARG...]
//       starts PROGRAM, waits for the first frame it draws into a shown top-level window, prints
//       "SECONDS PEAK_KIB" (time from the start, the process's peak resident memory by then) and
//       ends the program.
//   windowprobe title REGEX -- PROGRAM [ARG...]
//       starts PROGRAM and prints the seconds until a top-level window's title matches REGEX;
//       the program is left running (its process id goes to standard error).
//   windowprobe title REGEX --click X Y
//       clicks the pointer at X, Y (screen pixels) and prints the seconds from the click until a
//       top-level window's title matches REGEX.
//   windowprobe close REGEX
//       asks the window whose title matches REGEX to close, as a window manager's close box does.
//
// The started program's own output is discarded.

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Ends the process with status 2, the one failure exit for usage, display and lookup errors alike.
// Being noreturn, it lets callers go on without an else branch.
[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "windowprobe: %s\n", message.c_str());
    std::exit(2);
}

// xcb hands out replies and events as malloc'd blocks, so the deleter has to be free, not delete.
// A null pointer is allowed: the deleter is then not run, and callers test the Reply to see
// whether the request succeeded.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> own(T *reply)
{
    return Reply<T>(reply, &std::free);
}

class Display
{
public:
    Display()
    {
        m_c = xcb_connect(nullptr, nullptr);
        // xcb_connect returns a connection object even when it fails, so failure shows only
        // through this call, not through a null pointer.
        if (xcb_connection_has_error(m_c))
            fail("cannot open the display");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_netWmName = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
    }
    ~Display() { xcb_disconnect(m_c); }

    xcb_connection_t *c() const { return m_c; }
    xcb_window_t root() const { return m_root; }

    // The 0 asks the server to create the atom if it doesn't exist yet, so XCB_ATOM_NONE comes
    // back only when the request itself fails.
    xcb_atom_t atom(const char *name) const
    {
        auto reply = own(xcb_intern_atom_reply(
                m_c, xcb_intern_atom(m_c, 0, std::strlen(name), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // Replaces the mask this client had on the window rather than adding to it. The request is
    // only queued; callers flush before they wait for events.
    void selectEvents(xcb_window_t window, uint32_t mask) const
    {
        xcb_change_window_attributes(m_c, window, XCB_CW_EVENT_MASK, &mask);
    }

    // Direct children of the root window, in stacking order from the bottom up; empty if the query
    // fails.
    std::vector<xcb_window_t> topLevels() const
    {
        auto reply = own(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr));
        if (!reply)
            return {};
        const xcb_window_t *children = xcb_query_tree_children(reply.get());
        return {children, children + xcb_query_tree_children_length(reply.get())};
    }

    std::string title(xcb_window_t window) const
    {
        // The UTF-8 title is preferred and the older WM_NAME is the fallback. A property that is
        // missing or has another type yields a value of length zero, which moves on to the next
        // pair. The 1024 counts 32-bit units, so at most 4096 bytes of title are read.
        for (auto [property, type] :
             {std::pair {m_netWmName, m_utf8},
              std::pair {xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
            auto reply = own(xcb_get_property_reply(
                    m_c, xcb_get_property(m_c, 0, window, property, type, 0, 1024), nullptr));
            if (reply && xcb_get_property_value_length(reply.get()) > 0)
                return {static_cast<const char *>(xcb_get_property_value(reply.get())),
                        size_t(xcb_get_property_value_length(reply.get()))};
        }
        return {};
    }

    bool isViewable(xcb_window_t window) const
    {
        auto reply = own(xcb_get_window_attributes_reply(
                m_c, xcb_get_window_attributes(m_c, window), nullptr));
        // Override-redirect windows, such as menus and tooltips, bypass the window manager and
        // don't count as top-level windows here.
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE && !reply->override_redirect;
    }

    std::optional<xcb_window_t> findTitled(const std::regex &pattern) const
    {
        // The search matches anywhere in the title, so "Zem" finds "Zembrik". Untitled windows are
        // tested as an empty string, which a pattern like ".*" also matches. With several matches,
        // the lowest in the stacking order wins.
        for (xcb_window_t window : topLevels())
            if (std::regex_search(title(window), pattern))
                return window;
        return std::nullopt;
    }

    // Blocks until an event arrives. Errors of requests sent without a check arrive here too, as
    // events of type 0.
    Reply<xcb_generic_event_t> nextEvent() const
    {
        xcb_generic_event_t *event = xcb_wait_for_event(m_c);
        if (!event)
            fail("the display closed");
        return own(event);
    }

private:
    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_netWmName = 0;
    xcb_atom_t m_utf8 = 0;
};

// Returns the child's process id at once, without waiting for the exec. The array must end in a
// null pointer, as the tail of main's argv does.
pid_t start(char **argv)
{
    const pid_t pid = fork();
    if (pid < 0)
        fail("cannot fork");
    if (pid == 0) {
        // Its output is not ours to print, and a pipe it kept open would hold up our reader.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[0], argv);
        std::perror(argv[0]);
        // _exit, because exit in the forked child would run the parent's exit handlers and flush
        // its copied output buffers.
        _exit(127);
    }
    return pid;
}

// Reads the peak from a line such as "VmHWM:   45120 kB": strtol starts after the six-character
// label, skips the blanks and stops at the unit, giving 45120. Returns -1 if the file can't be
// read or has no such line.
long peakKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

double secondsSince(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

uint8_t damageFirstEvent(const Display &display)
{
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(display.c(), &xcb_damage_id);
    if (!ext || !ext->present)
        fail("the X server has no DAMAGE extension");
    // The DAMAGE protocol wants the version agreed before its other requests are used. The reply
    // is awaited, then dropped.
    own(xcb_damage_query_version_reply(display.c(), xcb_damage_query_version(display.c(), 1, 1),
                                       nullptr));
    return ext->first_event;
}

int firstFrame(char **argv)
{
    Display display;
    // Extension events have no fixed numbers: the server assigns the base, and the notify code is
    // an offset from it.
    const uint8_t damageNotify = damageFirstEvent(display) + XCB_DAMAGE_NOTIFY;
    // Selected before the program starts, so that no window of it is missed.
    display.selectEvents(display.root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    xcb_flush(display.c());

    const auto t0 = Clock::now();
    const pid_t pid = start(argv);
    for (;;) {
        auto event = display.nextEvent();
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing. Errors have type 0 and match neither branch, so a window that vanished before
        // its damage request does no harm.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event.get());
            xcb_damage_create(display.c(), xcb_generate_id(display.c()), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            // Without the flush the request could stay in the output buffer while the loop blocks,
            // waiting for damage the server was never asked to report.
            xcb_flush(display.c());
        } else if (type == damageNotify) {
            auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event.get());
            if (!display.isViewable(damage->drawable))
                continue;
            const double seconds = secondsSince(t0);
            // Read before the kill, since a dead process no longer reports its memory. The clock
            // was read earlier still, so this lookup isn't timed.
            const long peak = peakKib(pid);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            std::printf("%.4f %ld\n", seconds, peak);
            return 0;
        }
    }
}

void click(const Display &display, int x, int y)
{
    // The final 0 for motion means absolute coordinates on the root window; button 1 is the left
    // one.
    xcb_test_fake_input(display.c(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, display.root(), x, y,
                        0);
    xcb_test_fake_input(display.c(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(display.c(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(display.c());
}

// Two modes: with argv it starts the program, and with a null argv it clicks, in which case the
// position must be set.
int untilTitle(const std::regex &pattern, char **argv, std::optional<std::pair<int, int>> at)
{
    Display display;
    constexpr uint32_t topLevelEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    display.selectEvents(display.root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    std::set<xcb_window_t> watched;
    // Windows already open are watched for title changes here; later ones are picked up in the
    // loop as they are created.
    for (xcb_window_t window : display.topLevels()) {
        display.selectEvents(window, topLevelEvents);
        watched.insert(window);
    }
    xcb_flush(display.c());

    const auto t0 = Clock::now();
    if (argv) {
        std::fprintf(stderr, "%d\n", int(start(argv)));
    } else {
        // An existing match would let any property change on that window end the timing, whatever
        // the click did.
        if (display.findTitled(pattern))
            fail("a window has that title already");
        click(display, at->first, at->second);
    }
    for (;;) {
        auto event = display.nextEvent();
        const uint8_t type = event->response_type & 0x7f;
        xcb_window_t window = XCB_NONE;
        if (type == XCB_CREATE_NOTIFY) {
            window = reinterpret_cast<xcb_create_notify_event_t *>(event.get())->window;
            display.selectEvents(window, topLevelEvents);
            xcb_flush(display.c());
        } else if (type == XCB_PROPERTY_NOTIFY) {
            window = reinterpret_cast<xcb_property_notify_event_t *>(event.get())->window;
        } else {
            continue;
        }
        // Tested after creation as well as after property changes, because a title set before the
        // window was being watched sends no event here.
        if (std::regex_search(display.title(window), pattern)) {
            std::printf("%.4f\n", secondsSince(t0));
            return 0;
        }
    }
}

int closeWindow(const std::regex &pattern)
{
    Display display;
    const std::optional<xcb_window_t> window = display.findTitled(pattern);
    if (!window)
        fail("no window has that title");
    // A polite request: the program may still ask the user or refuse. Success means the message
    // was sent, not that the window has gone.
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = *window;
    message.type = display.atom("WM_PROTOCOLS");
    message.data.data32[0] = display.atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(display.c(), 0, *window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(display.c());
    return 0;
}

[[noreturn]] void usage()
{
    fail("usage: windowprobe frame -- PROGRAM [ARG...] | title REGEX -- PROGRAM [ARG...] | "
         "title REGEX --click X Y | close REGEX");
}

} // namespace

int main(int argc, char *argv[])
{
    // The program name is left out, so args[i] is argv[i + 1]. In "title REGEX -- PROGRAM" the
    // program is args[3], hence argv + 4. The size checks come first, so no index runs past the
    // end.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "frame" && args[1] == "--")
        return firstFrame(argv + 3);
    if (args.size() >= 4 && args[0] == "title" && args[2] == "--")
        return untilTitle(std::regex(args[1]), argv + 4, std::nullopt);
    if (args.size() == 5 && args[0] == "title" && args[2] == "--click")
        return untilTitle(std::regex(args[1]), nullptr,
                          std::pair {std::stoi(args[3]), std::stoi(args[4])});
    if (args.size() == 2 && args[0] == "close")
        return closeWindow(std::regex(args[1]));
    usage();
}
