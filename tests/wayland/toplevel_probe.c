/* A weston module for the Wayland smoke test: the compositor's own view of the program's
 * windows, and the user's hands. Weston's headless backend has no input devices; this module
 * adds a seat with a keyboard, which the desktop shell gives to each window it maps.
 *
 * It writes to the file named by KELMORA_PROBE_OUTPUT:
 *   "ready" once loaded;
 *   "toplevel <app id>" for each newly mapped toplevel window, looked for every 50 ms;
 *   on SIGUSR1, "alt+z <app id>" and it types Alt+Z into the window with the keyboard focus;
 *   on SIGHUP, "close <app id>" for each toplevel, which it asks to close (xdg_toplevel.close),
 *   as a title bar's close button would. (Not SIGUSR2: weston 14 takes that one as fatal.) */

#include <libweston/libweston.h>
#include <libweston/version.h>
#include <linux/input-event-codes.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
/* The desktop library, a library of its own up to libweston 10, is part of libweston since. */
#if WESTON_VERSION_MAJOR >= 11
#include <libweston/desktop.h>
#else
#include <libweston-desktop/libweston-desktop.h>
#endif

/* What a backend does for its input devices. Exported by libweston but declared only in its
 * backends' own header, which is not installed. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* compositor,
                      const char* name);
void weston_seat_release(struct weston_seat* seat);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

enum { scan_interval_ms = 50, most_toplevels = 64 };

struct probe {
    struct weston_compositor* compositor;
    FILE* output;
    struct wl_event_source* scan_timer;
    struct wl_event_source* close_signal;
    struct wl_event_source* keys_signal;
    struct weston_seat seat;
    struct wl_listener compositor_destroyed;
    /* Toplevels already written; only compared, never followed. */
    const struct weston_desktop_surface* written[most_toplevels];
    int written_count;
};

static const char* app_id_of(struct weston_desktop_surface* toplevel) {
    const char* app_id = weston_desktop_surface_get_app_id(toplevel);
    return app_id ? app_id : "(none)";
}

/* Calls visit(probe, toplevel) for each window of the desktop on screen. */
static void for_each_toplevel(struct probe* probe,
                              void (*visit)(struct probe*, struct weston_desktop_surface*)) {
    struct weston_view* view;
    wl_list_for_each(view, &probe->compositor->view_list, link) {
        struct weston_desktop_surface* toplevel = weston_surface_get_desktop_surface(view->surface);
        if (toplevel)
            visit(probe, toplevel);
    }
}

static void write_if_new(struct probe* probe, struct weston_desktop_surface* toplevel) {
    for (int i = 0; i < probe->written_count; i++)
        if (probe->written[i] == toplevel)
            return;
    if (probe->written_count == most_toplevels)
        return;
    probe->written[probe->written_count++] = toplevel;
    fprintf(probe->output, "toplevel %s\n", app_id_of(toplevel));
    fflush(probe->output);
}

static int scan(void* data) {
    struct probe* probe = data;
    for_each_toplevel(probe, write_if_new);
    wl_event_source_timer_update(probe->scan_timer, scan_interval_ms);
    return 0;
}

static void request_close(struct probe* probe, struct weston_desktop_surface* toplevel) {
    fprintf(probe->output, "close %s\n", app_id_of(toplevel));
    fflush(probe->output);
    weston_desktop_surface_close(toplevel);
}

static int close_all(int signal_number, void* data) {
    (void)signal_number;
    for_each_toplevel(data, request_close);
    return 0;
}

static void press(struct probe* probe, uint32_t key, enum wl_keyboard_key_state state) {
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_key(&probe->seat, &now, key, state, STATE_UPDATE_AUTOMATIC);
}

static int type_alt_z(int signal_number, void* data) {
    (void)signal_number;
    struct probe* probe = data;
    struct weston_surface* focus = weston_seat_get_keyboard(&probe->seat)->focus;
    struct weston_desktop_surface* toplevel =
        focus ? weston_surface_get_desktop_surface(focus) : NULL;
    fprintf(probe->output, "alt+z %s\n", toplevel ? app_id_of(toplevel) : "(no focus)");
    fflush(probe->output);
    press(probe, KEY_LEFTALT, WL_KEYBOARD_KEY_STATE_PRESSED);
    press(probe, KEY_Z, WL_KEYBOARD_KEY_STATE_PRESSED);
    press(probe, KEY_Z, WL_KEYBOARD_KEY_STATE_RELEASED);
    press(probe, KEY_LEFTALT, WL_KEYBOARD_KEY_STATE_RELEASED);
    return 0;
}

static void destroy_probe(struct wl_listener* listener, void* data) {
    (void)data;
    struct probe* probe = wl_container_of(listener, probe, compositor_destroyed);
    wl_event_source_remove(probe->scan_timer);
    wl_event_source_remove(probe->close_signal);
    wl_event_source_remove(probe->keys_signal);
    weston_seat_release(&probe->seat);
    fclose(probe->output);
    free(probe);
}

/* What weston calls as it loads the module. Declared in weston's own header, which Debian 13 no
 * longer installs: the definition stands alone. */
WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    (void)argc;
    (void)argv;
    const char* path = getenv("KELMORA_PROBE_OUTPUT");
    if (!path) {
        weston_log("toplevel probe: KELMORA_PROBE_OUTPUT is not set\n");
        return -1;
    }
    struct probe* probe = calloc(1, sizeof *probe);
    if (!probe)
        return -1;
    probe->output = fopen(path, "w");
    if (!probe->output) {
        weston_log("toplevel probe: cannot write %s\n", path);
        free(probe);
        return -1;
    }
    probe->compositor = compositor;
    weston_seat_init(&probe->seat, compositor, "kelmora-probe");
    if (weston_seat_init_keyboard(&probe->seat, NULL) < 0) {
        weston_log("toplevel probe: no keyboard\n");
        weston_seat_release(&probe->seat);
        fclose(probe->output);
        free(probe);
        return -1;
    }
    struct wl_event_loop* loop = wl_display_get_event_loop(compositor->wl_display);
    probe->scan_timer = wl_event_loop_add_timer(loop, scan, probe);
    probe->close_signal = wl_event_loop_add_signal(loop, SIGHUP, close_all, probe);
    probe->keys_signal = wl_event_loop_add_signal(loop, SIGUSR1, type_alt_z, probe);
    wl_event_source_timer_update(probe->scan_timer, scan_interval_ms);
    probe->compositor_destroyed.notify = destroy_probe;
    wl_signal_add(&compositor->destroy_signal, &probe->compositor_destroyed);
    fprintf(probe->output, "ready\n");
    fflush(probe->output);
    return 0;
}
