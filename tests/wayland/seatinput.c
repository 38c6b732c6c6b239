/* A person at a Wayland compositor's seat: one virtual pointer and one virtual keyboard, kept for
 * the whole run, so that clients bind them once and every event reaches them with the seat's own
 * serials. wlroots' compositors (sway) take them through the virtual-device protocols; KWin,
 * which has none of those, through its fake-input protocol, which feeds its own seat. Commands
 * come one a line on standard input; each is answered with "ok" (or "error: ...") on standard
 * output once the compositor has taken it.
 *
 *   move X Y          the pointer to X, Y in output coordinates
 *   press [BUTTON]    BUTTON is left (the default), right or middle
 *   release [BUTTON]
 *   click [BUTTON]
 *   dclick [BUTTON]   two clicks, as quick as a person's double-click
 *   key COMBO         a key by its name, with modifiers: F2, Escape, Return, alt+f, ctrl+a
 *   type TEXT         the rest of the line, typed key by key (US layout)
 *
 * Timestamps come from the monotonic clock, as a real device's do, so that clients pair two
 * clicks into a double-click by their time.
 */
#define _GNU_SOURCE
#include "fake-input-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

struct seat_input
{
    struct wl_display *display;
    struct wl_seat *seat;
    struct wl_output *output;
    struct zwlr_virtual_pointer_manager_v1 *pointer_manager;
    struct zwp_virtual_keyboard_manager_v1 *keyboard_manager;
    struct zwlr_virtual_pointer_v1 *pointer;
    struct zwp_virtual_keyboard_v1 *keyboard;
    struct org_kde_kwin_fake_input *fake_input; /* in place of the two above */
    int32_t width, height; /* the output's current mode */
    struct xkb_context *xkb;
    struct xkb_keymap *keymap;
    /* The modifiers now down, latched or locked. send_key() updates it with each key it sends, so
       it stays in step with what the compositor was told. */
    struct xkb_state *state;
};

/* The protocols carry 32-bit milliseconds, so the value wraps to 0 after about 49.7 days of
   uptime. Only the difference between two timestamps means anything. */
static uint32_t now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)((uint64_t)t.tv_sec * 1000 + (uint64_t)t.tv_nsec / 1000000);
}

static void pause_ms(long ms)
{
    /* Split because tv_nsec must stay below one second: 80 ms becomes 0 s and 80000000 ns, 1500 ms
       becomes 1 s and 500000000 ns. */
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&t, NULL);
}

/* Does nothing, but has to be there: libwayland calls the listener's entry for the event whether
   or not the program needs it. */
static void output_geometry(void *data, struct wl_output *output, int32_t x, int32_t y,
                            int32_t physical_width, int32_t physical_height, int32_t subpixel,
                            const char *make, const char *model, int32_t transform)
{
    (void)data, (void)output, (void)x, (void)y, (void)physical_width, (void)physical_height;
    (void)subpixel, (void)make, (void)model, (void)transform;
}

static void output_mode(void *data, struct wl_output *output, uint32_t flags, int32_t width,
                        int32_t height, int32_t refresh)
{
    struct seat_input *s = data;
    (void)output, (void)refresh;
    /* An output may announce several modes, and only the one in use gives the range for move. A
       later change of mode arrives here too, during one of main()'s roundtrips. */
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        s->width = width;
        s->height = height;
    }
}

static const struct wl_output_listener output_listener = {
        .geometry = output_geometry,
        .mode = output_mode,
};

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version)
{
    struct seat_input *s = data;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !s->seat) {
        s->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    } else if (strcmp(interface, wl_output_interface.name) == 0 && !s->output) {
        s->output = wl_registry_bind(registry, name, &wl_output_interface, 1);
        wl_output_add_listener(s->output, &output_listener, s);
    } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        s->pointer_manager
                = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    } else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        s->keyboard_manager
                = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    } else if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        /* Absolute motion from version 3, keys from version 4. */
        s->fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
    }
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

/* Uploads the keymap the compositor hands on to the clients, and keeps it to look keys up. KWin
 * takes keys by their codes in its own keymap, US unless told otherwise: the same codes. */
static bool upload_keymap(struct seat_input *s)
{
    const struct xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    s->xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    s->keymap = s->xkb ? xkb_keymap_new_from_names(s->xkb, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                       : NULL;
    if (!s->keymap)
        return false;
    s->state = xkb_state_new(s->keymap);
    if (s->fake_input)
        return s->state != NULL;
    char *text = xkb_keymap_get_as_string(s->keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("seat-input-keymap", MFD_CLOEXEC);
    bool written = fd >= 0 && write(fd, text, size) == (ssize_t)size;
    free(text);
    if (!written)
        return false;
    zwp_virtual_keyboard_v1_keymap(s->keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   (uint32_t)size);
    close(fd);
    return true;
}

/* The key and shift level that give the keysym in the first layout; false when none does. */
static bool find_key(struct seat_input *s, xkb_keysym_t sym, xkb_keycode_t *code, bool *shifted)
{
    /* The level is the outer loop so that a key giving the keysym without Shift wins over one that
       needs it, whatever their codes. With the US layout, "a" is found at level 0 and "A" only at
       level 1, on the same key with shifted set. When nothing is found, code and shifted are left
       as they were. */
    for (xkb_level_index_t level = 0; level < 2; ++level) {
        for (xkb_keycode_t kc = xkb_keymap_min_keycode(s->keymap);
             kc <= xkb_keymap_max_keycode(s->keymap); ++kc) {
            const xkb_keysym_t *syms;
            const int n = xkb_keymap_key_get_syms_by_level(s->keymap, kc, 0, level, &syms);
            for (int i = 0; i < n; ++i) {
                if (syms[i] == sym) {
                    *code = kc;
                    *shifted = level == 1;
                    return true;
                }
            }
        }
    }
    return false;
}

/* A key goes down or up, followed by the modifiers it changed, as a keyboard's driver reports
 * them. The protocol takes evdev codes, which are xkb's less 8. */
static void send_key(struct seat_input *s, xkb_keycode_t code, bool down)
{
    if (s->fake_input) {
        org_kde_kwin_fake_input_keyboard_key(s->fake_input, code - 8,
                                             down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                  : WL_KEYBOARD_KEY_STATE_RELEASED);
        wl_display_flush(s->display);
        return;
    }
    zwp_virtual_keyboard_v1_key(s->keyboard, now_ms(), code - 8,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                     : WL_KEYBOARD_KEY_STATE_RELEASED);
    const enum xkb_state_component changed
            = xkb_state_update_key(s->state, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    if (changed & (XKB_STATE_MODS_EFFECTIVE | XKB_STATE_LAYOUT_EFFECTIVE)) {
        zwp_virtual_keyboard_v1_modifiers(
                s->keyboard, xkb_state_serialize_mods(s->state, XKB_STATE_MODS_DEPRESSED),
                xkb_state_serialize_mods(s->state, XKB_STATE_MODS_LATCHED),
                xkb_state_serialize_mods(s->state, XKB_STATE_MODS_LOCKED),
                xkb_state_serialize_layout(s->state, XKB_STATE_LAYOUT_EFFECTIVE));
    }
    wl_display_flush(s->display);
}

static xkb_keysym_t modifier_keysym(const char *name)
{
    static const struct
    {
        const char *name;
        xkb_keysym_t sym;
    } modifiers[] = {
            {"shift", XKB_KEY_Shift_L}, {"ctrl", XKB_KEY_Control_L}, {"control", XKB_KEY_Control_L},
            {"alt", XKB_KEY_Alt_L},     {"super", XKB_KEY_Super_L},  {"logo", XKB_KEY_Super_L},
    };
    for (size_t i = 0; i < sizeof modifiers / sizeof modifiers[0]; ++i) {
        if (strcasecmp(name, modifiers[i].name) == 0)
            return modifiers[i].sym;
    }
    return XKB_KEY_NoSymbol;
}

/* Presses the keys in order and releases them in reverse, with a person's short hold. */
static void press_keys(struct seat_input *s, const xkb_keycode_t *codes, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        send_key(s, codes[i], true);
        pause_ms(10);
    }
    /* Tests before it decrements, because an unsigned index can't go below 0: with n = 2 it
       releases 1, then 0. */
    for (size_t i = n; i-- > 0;) {
        send_key(s, codes[i], false);
        pause_ms(10);
    }
}

/* Resolves the whole combination before it sends anything, so an unknown name leaves no key held
   down. The string is cut up in place, and since "+" separates the names, the plus key has to be
   given as "plus". */
static const char *key_combo(struct seat_input *s, char *combo)
{
    xkb_keycode_t codes[8];
    size_t n = 0;
    char *save = NULL;
    for (char *part = strtok_r(combo, "+", &save); part; part = strtok_r(NULL, "+", &save)) {
        if (n == sizeof codes / sizeof codes[0])
            return "too many keys";
        xkb_keysym_t sym = modifier_keysym(part);
        /* The exact spelling goes first because case tells keysyms apart: "a" and "A" differ. Only
           a name that fails this way, such as "escape", is looked up again without regard to case. */
        if (sym == XKB_KEY_NoSymbol)
            sym = xkb_keysym_from_name(part, XKB_KEYSYM_NO_FLAGS);
        if (sym == XKB_KEY_NoSymbol)
            sym = xkb_keysym_from_name(part, XKB_KEYSYM_CASE_INSENSITIVE);
        bool shifted;
        if (sym == XKB_KEY_NoSymbol || !find_key(s, sym, &codes[n], &shifted))
            return "no such key";
        /* Puts Shift in front of a key that needs it. For "alt+A", Alt is in slot 0 and the A key
           in slot 1; the A key moves to slot 2, Shift takes slot 1, and n ends at 3. */
        if (shifted && n < sizeof codes / sizeof codes[0] - 1) {
            codes[n + 1] = codes[n];
            find_key(s, XKB_KEY_Shift_L, &codes[n], &shifted);
            ++n;
        }
        ++n;
    }
    if (n == 0)
        return "no key given";
    press_keys(s, codes, n);
    return NULL;
}

/* Works character by character, so when one can't be typed, those before it have already been
   sent. */
static const char *type_text(struct seat_input *s, const char *text)
{
    xkb_keycode_t shift;
    bool unused;
    if (!find_key(s, XKB_KEY_Shift_L, &shift, &unused))
        return "no shift key";
    for (const unsigned char *p = (const unsigned char *)text; *p; ++p) {
        if (*p >= 0x80)
            return "only ASCII text can be typed";
        xkb_keycode_t code;
        bool shifted;
        if (!find_key(s, xkb_utf32_to_keysym(*p), &code, &shifted))
            return "a character with no key";
        const xkb_keycode_t codes[] = {shift, code};
        /* For "Hi", the H sends both codes, Shift first, while the i starts at the second element
           and sends its own key alone. */
        press_keys(s, shifted ? codes : codes + 1, shifted ? 2 : 1);
    }
    return NULL;
}

/* A missing name means the left button. On an error, code is not set. */
static const char *button_code(const char *name, uint32_t *code)
{
    if (!name || strcmp(name, "left") == 0)
        *code = BTN_LEFT;
    else if (strcmp(name, "right") == 0)
        *code = BTN_RIGHT;
    else if (strcmp(name, "middle") == 0)
        *code = BTN_MIDDLE;
    else
        return "no such button";
    return NULL;
}

static void send_button(struct seat_input *s, uint32_t button, bool down)
{
    if (s->fake_input) {
        org_kde_kwin_fake_input_button(s->fake_input, button,
                                       down ? WL_POINTER_BUTTON_STATE_PRESSED
                                            : WL_POINTER_BUTTON_STATE_RELEASED);
        wl_display_flush(s->display);
        return;
    }
    zwlr_virtual_pointer_v1_button(s->pointer, now_ms(), button,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED
                                        : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(s->pointer);
    wl_display_flush(s->display);
}

static void click(struct seat_input *s, uint32_t button)
{
    send_button(s, button, true);
    pause_ms(30);
    send_button(s, button, false);
}

static const char *run(struct seat_input *s, char *line)
{
    char *rest = NULL;
    const char *verb = strtok_r(line, " ", &rest);
    if (!verb)
        return "empty command";
    if (strcmp(verb, "type") == 0)
        return type_text(s, rest ? rest : "");
    const char *argument = strtok_r(NULL, " ", &rest);
    if (strcmp(verb, "move") == 0) {
        const char *y = strtok_r(NULL, " ", &rest);
        if (!argument || !y)
            return "move needs X and Y";
        const long px = strtol(argument, NULL, 10), py = strtol(y, NULL, 10);
        if (px < 0 || py < 0 || px >= s->width || py >= s->height)
            return "outside the output";
        if (s->fake_input) {
            org_kde_kwin_fake_input_pointer_motion_absolute(s->fake_input, wl_fixed_from_int(px),
                                                            wl_fixed_from_int(py));
            return NULL;
        }
        zwlr_virtual_pointer_v1_motion_absolute(s->pointer, now_ms(), (uint32_t)px, (uint32_t)py,
                                                (uint32_t)s->width, (uint32_t)s->height);
        zwlr_virtual_pointer_v1_frame(s->pointer);
        return NULL;
    }
    if (strcmp(verb, "key") == 0)
        return argument ? key_combo(s, (char *)argument) : "key needs a name";
    uint32_t button;
    const char *error = button_code(argument, &button);
    if (error)
        return error;
    if (strcmp(verb, "press") == 0 || strcmp(verb, "release") == 0) {
        send_button(s, button, verb[0] == 'p');
    } else if (strcmp(verb, "click") == 0) {
        click(s, button);
    } else if (strcmp(verb, "dclick") == 0) {
        click(s, button);
        pause_ms(80);
        click(s, button);
    } else {
        return "unknown command";
    }
    return NULL;
}

int main(void)
{
    struct seat_input s = {0};
    s.display = wl_display_connect(NULL);
    if (!s.display) {
        fprintf(stderr, "seat-input: no Wayland compositor to connect to\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(s.display);
    wl_registry_add_listener(registry, &registry_listener, &s);
    wl_display_roundtrip(s.display);
    wl_display_roundtrip(s.display); /* the output's mode */
    if (s.pointer_manager && s.keyboard_manager)
        s.fake_input = NULL; /* the seat's own devices, where there are */
    if (!s.seat || !s.output || (!(s.pointer_manager && s.keyboard_manager) && !s.fake_input)) {
        fprintf(stderr, "seat-input: the compositor offers no seat, output or virtual devices\n");
        return 1;
    }
    if (s.width <= 0 || s.height <= 0) {
        fprintf(stderr, "seat-input: the output has no current mode\n");
        return 1;
    }
    if (s.fake_input) {
        org_kde_kwin_fake_input_authenticate(s.fake_input, "seat-input", "a person's input");
    } else {
        s.pointer
                = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(s.pointer_manager, s.seat);
        s.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(s.keyboard_manager,
                                                                             s.seat);
    }
    if (!upload_keymap(&s)) {
        fprintf(stderr, "seat-input: no keymap\n");
        return 1;
    }
    if (wl_display_roundtrip(s.display) < 0) {
        fprintf(stderr, "seat-input: the compositor refused the devices\n");
        return 1;
    }
    setvbuf(stdout, NULL, _IOLBF, 0);
    printf("ready %dx%d\n", s.width, s.height);

    char *line = NULL;
    size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, stdin)) >= 0) {
        if (length > 0 && line[length - 1] == '\n')
            line[--length] = '\0';
        const char *error = run(&s, line);
        if (wl_display_roundtrip(s.display) < 0) {
            printf("error: the compositor closed the connection\n");
            break;
        }
        if (error)
            printf("error: %s\n", error);
        else
            printf("ok\n");
    }
    free(line);
    if (s.pointer)
        zwlr_virtual_pointer_v1_destroy(s.pointer);
    if (s.keyboard)
        zwp_virtual_keyboard_v1_destroy(s.keyboard);
    wl_display_roundtrip(s.display);
    wl_display_disconnect(s.display);
    return 0;
}
