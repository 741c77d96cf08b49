// Times a program's start-up as the X server sees it: from just before the launch until its
// first window is mapped (by the window manager, onto the screen) and until something is first
// drawn into one of its windows (the DAMAGE extension). The program's windows are told by their
// _NET_WM_PID. Also the processor time all the program's threads had used by then, which a busy
// machine disturbs far less than the elapsed times. Prints
// "mapped <ms> ms drawn <ms> ms cpu <ms> ms", then ends the program.
// The program finds the launch moment in KWAFFELS_LAUNCH_MONO_NS (CLOCK_MONOTONIC, ns).
// Usage: launchwatch [--timeout <ms>] [--hold <ms>] -- program [arguments...]
//   --hold keeps the program running that long after its first drawing (default 0).
// Used by measure_scale.sh, which launches the game and a bare Qt window alike.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// The _NET_WM_PID of a window, or of the client window inside a window manager's frame.
pid_t windowPid(xcb_connection_t* c, xcb_window_t window, xcb_atom_t pidAtom, int depth) {
    auto cookie = xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (reply && xcb_get_property_value_length(reply.get()) == 4)
        return static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply.get())));
    if (depth <= 0) return 0;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
    if (!tree) return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (pid_t pid = windowPid(c, children[i], pidAtom, depth - 1)) return pid;
    return 0;
}

// The time on the processor of all threads of a process so far (schedstat, in ns), in ms.
double processorMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return -1;
    double ns = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        double onCpu = 0;
        if (stat >> onCpu) ns += onCpu;
    }
    closedir(dir);
    return ns / 1e6;
}

void endChild(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) return;
        usleep(20000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char* argv[]) {
    double timeoutMs = 30000;
    double holdMs = 0;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--timeout" && first + 1 < argc) {
            timeoutMs = std::atof(argv[++first]);
        } else if (arg == "--hold" && first + 1 < argc) {
            holdMs = std::atof(argv[++first]);
        } else if (arg == "--") {
            ++first;
            break;
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: launchwatch [--timeout ms] [--hold ms] -- program [args]\n");
        return 2;
    }

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "launchwatch: no X server\n");
        return 2;
    }
    const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damageExt || !damageExt->present) {
        std::fprintf(stderr, "launchwatch: the X server has no DAMAGE extension\n");
        return 2;
    }
    xcb_discard_reply(c, xcb_damage_query_version(c, 1, 1).sequence);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const double launched = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        // The program's own start-up marks (KWAFFELS_MARKS) count from the same moment.
        const std::string ns = std::to_string(static_cast<long long>(launched * 1e6));
        setenv("KWAFFELS_LAUNCH_MONO_NS", ns.c_str(), 1);
        execvp(argv[first], argv + first);
        std::perror("launchwatch: exec");
        _exit(127);
    }

    // Every new top-level window gets a damage record before it can be drawn into: drawing
    // needs a map and an expose first, which go through the window manager.
    // Drawing counts in the program's own windows only, not in the frames the window manager
    // draws around them; a map counts for a frame holding one of its windows.
    std::map<xcb_window_t, pid_t> owners;  // the program's own windows, pid once known
    const auto owner = [&](xcb_window_t window) {
        pid_t& pid = owners[window];
        if (!pid) pid = windowPid(c, window, pidAtom, 0);
        return pid;
    };
    double mapped = -1;
    double drawn = -1;
    double processor = -1;
    const int fd = xcb_get_file_descriptor(c);
    while (drawn < 0 && nowMs() - launched < timeoutMs) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            if (waitpid(child, nullptr, WNOHANG) == child) {
                std::fprintf(stderr, "launchwatch: the program ended early\n");
                return 1;
            }
            fd_set read;
            FD_ZERO(&read);
            FD_SET(fd, &read);
            timeval wait{0, 20000};
            select(fd + 1, &read, nullptr, nullptr, &wait);
            continue;
        }
        const double at = nowMs() - launched;
        const int type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            const xcb_damage_damage_t damage = xcb_generate_id(c);
            xcb_damage_create(c, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(c);
        } else if (type == XCB_MAP_NOTIFY) {
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (mapped < 0 && windowPid(c, map->window, pidAtom, 2) == child) mapped = at;
        } else if (type == damageExt->first_event + XCB_DAMAGE_NOTIFY) {
            auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            if (owner(damage->drawable) == child) {
                if (mapped < 0) mapped = at;
                drawn = at;
                processor = processorMs(child);
            }
        }
        std::free(event);  // errors (a window gone before its damage record) are let go
    }
    if (drawn < 0) {
        std::fprintf(stderr, "launchwatch: no window drawn within %.0f ms\n", timeoutMs);
        endChild(child);
        return 1;
    }
    std::printf("mapped %.1f ms drawn %.1f ms cpu %.1f ms\n", mapped, drawn, processor);
    std::fflush(stdout);
    if (holdMs > 0) usleep(static_cast<useconds_t>(holdMs * 1000));
    endChild(child);
    xcb_disconnect(c);
    return 0;
}
