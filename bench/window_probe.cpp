// Times windowed programs side by side under an X server (the bench runs it inside
// Xvfb): from start until the program's first window is mapped and every pixel of it
// has been drawn, which is when a person sees the window whole. It watches from
// outside, as a second X client, so it measures the real program unchanged: the
// window's creation and mapping are seen on the root window, its drawing through the
// DAMAGE extension. Then it ends the program with SIGTERM and reports the peak memory
// (resident set) the kernel recorded for it.
//
//   window_probe RUNS COMMAND [:: COMMAND]...
//   COMMAND = [--label LABEL] PROGRAM ARGUMENT...
//
// The commands take turns, one run each per round; two rounds warm the caches (fonts
// among them) first and are not counted.
#include <poll.h>
#include <signal.h>

#include <map>
#include <string_view>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include "probe_support.h"

namespace {

struct Command {
    probe::Series series;
    probe::Series mapped; // until the window is mapped, for the record
    std::vector<char*> argv;
};

// A top-level window of the program and the part of it drawn since it was mapped.
struct Window {
    int width = 0;
    int height = 0;
    bool mapped = false;
    std::vector<bool> drawn;
    std::size_t drawnCount = 0;

    void draw(int x, int y, int w, int h)
    {
        for (int row = std::max(0, y); row < std::min(height, y + h); ++row) {
            for (int column = std::max(0, x); column < std::min(width, x + w); ++column) {
                const std::size_t at = static_cast<std::size_t>(row) * width + column;
                if (!drawn[at]) {
                    drawn[at] = true;
                    ++drawnCount;
                }
            }
        }
    }
    bool whole() const { return mapped && drawnCount == drawn.size() && !drawn.empty(); }
};

class Display {
  public:
    Display()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            probe::fail("cannot connect to the X display");
        }
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || damage->present == 0) {
            probe::fail("the X server has no DAMAGE extension");
        }
        damageEvent_ = damage->first_event;
        free(xcb_damage_query_version_reply(connection_,
                                            xcb_damage_query_version(connection_, 1, 1), nullptr));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }

    // Runs the program until its first window is whole; returns the times from start
    // until the window was mapped and until it was whole.
    std::pair<double, double> run(Command& command, probe::Ended& ended)
    {
        windows_.clear();
        const int quiet = open("/dev/null", O_RDWR | O_CLOEXEC);
        const double start = probe::nowMilliseconds();
        const pid_t pid = probe::spawn(command.argv.data(), quiet, quiet);
        close(quiet);
        double mapped = 0;
        double whole = 0;
        while (whole == 0) {
            pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (event == nullptr) {
                if (xcb_connection_has_error(connection_) != 0) {
                    probe::fail("the X connection broke");
                }
                if (poll(&ready, 1, 30000) == 0) {
                    kill(pid, SIGKILL);
                    probe::fail("no window was shown whole within 30 s by ", command.argv[0]);
                }
                continue;
            }
            const double now = probe::nowMilliseconds();
            const int type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (created->parent == root_ && created->override_redirect == 0) {
                    Window& window = windows_[created->window];
                    window.width = created->width;
                    window.height = created->height;
                    xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                    xcb_flush(connection_);
                }
            } else if (type == XCB_CONFIGURE_NOTIFY) {
                const auto* configured = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                if (auto found = windows_.find(configured->window); found != windows_.end()) {
                    found->second.width = configured->width;
                    found->second.height = configured->height;
                }
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* shown = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (auto found = windows_.find(shown->window); found != windows_.end()) {
                    Window& window = found->second;
                    window.mapped = true;
                    window.drawn.assign(static_cast<std::size_t>(window.width) * window.height,
                                        false);
                    window.drawnCount = 0;
                    if (mapped == 0) {
                        mapped = now;
                    }
                }
            } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
                const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (auto found = windows_.find(damage->drawable); found != windows_.end()) {
                    Window& window = found->second;
                    if (window.mapped) {
                        window.draw(damage->area.x, damage->area.y, damage->area.width,
                                    damage->area.height);
                        if (window.whole()) {
                            whole = now;
                        }
                    }
                }
            }
            free(event);
        }
        kill(pid, SIGTERM);
        ended = probe::reap(pid);
        return {mapped - start, whole - start};
    }

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
    int damageEvent_ = 0;
    std::map<xcb_window_t, Window> windows_;
};

[[noreturn]] void usage()
{
    probe::fail("usage: window_probe RUNS [--label L] PROGRAM ARGUMENT... [:: ...]");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        usage();
    }
    const int runs = std::atoi(argv[1]);
    if (runs < 1) {
        usage();
    }
    std::vector<Command> commands(1);
    for (int i = 2; i < argc; ++i) {
        const std::string_view argument = argv[i];
        Command& command = commands.back();
        if (command.argv.empty() && argument == "--label") {
            if (i + 1 >= argc) {
                usage();
            }
            command.series.label = argv[++i];
        } else if (argument == "::") {
            commands.emplace_back();
        } else {
            command.argv.push_back(argv[i]);
        }
    }
    for (Command& command : commands) {
        if (command.argv.empty()) {
            usage();
        }
        if (*command.series.label == '\0') {
            command.series.label = command.argv[0];
        }
        command.mapped.label = command.series.label;
        command.argv.push_back(nullptr);
    }

    Display display;
    constexpr int warmUpRounds = 2;
    for (int round = 0; round < warmUpRounds + runs; ++round) {
        for (Command& command : commands) {
            probe::Ended ended;
            const auto [mapped, whole] = display.run(command, ended);
            command.series.add(whole, ended);
            command.mapped.add(mapped, ended);
            if (round < warmUpRounds) {
                command.series.clear();
                command.mapped.clear();
            }
        }
    }
    for (const Command& command : commands) {
        command.series.print();
        std::printf("%s mapped_median_ms=%.3f\n", command.series.label,
                    probe::median(command.mapped.milliseconds));
    }
    return 0;
}
