#pragma once
// A tmux server of its own with one window running a command: end-to-end
// tests drive a real terminal program with keys as a person types them and
// read its screen back with capture-pane.

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

class TmuxSession {
public:
    explicit TmuxSession(std::string name) : socket_(std::move(name)) {}
    ~TmuxSession() { tmux("kill-server >/dev/null 2>&1"); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    static bool available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

    // Runs `command` (a shell command line) in `directory` in a UTF-8 locale.
    bool start(const std::string& directory, const std::string& command, int columns, int rows)
    {
        return tmux("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " +
                    std::to_string(rows) + " -c '" + directory + "' 'env LANG=C.UTF-8 LC_ALL=C.UTF-8 " +
                    command + "'") == 0;
    }
    void send(const std::string& keys) { tmux("send-keys " + keys); }
    // Any other tmux command on the session: "resize-window -x 60 -y 14".
    bool command(const std::string& arguments) { return tmux(arguments) == 0; }
    bool running() { return tmux("has-session 2>/dev/null") == 0; }

    // The active pane as shown; with `history`, its scroll-back above it.
    std::string capture(bool history = false)
    {
        std::string out;
        const std::string from = history ? " -S -" : "";
        FILE* pipe = ::popen(
            ("tmux -L " + socket_ + " capture-pane -p" + from + " 2>/dev/null").c_str(), "r");
        if (!pipe)
            return out;
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        ::pclose(pipe);
        return out;
    }

    // A real program answers in its own time: look again until the screen
    // shows `text`, or `seconds` have gone by.
    bool waitFor(const std::string& text, std::string& screen, int seconds = 10)
    {
        return waitUntil(text, true, screen, seconds);
    }

    // Looks again until the screen no longer shows `text`.
    bool waitUntilGone(const std::string& text, std::string& screen, int seconds = 10)
    {
        return waitUntil(text, false, screen, seconds);
    }

    // Waits until the command has ended, or `seconds` have gone by.
    bool waitForEnd(int seconds = 10)
    {
        for (int i = 0; i < seconds * 20 && running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return !running();
    }

private:
    bool waitUntil(const std::string& text, bool shown, std::string& screen, int seconds)
    {
        for (int i = 0; i < seconds * 20; ++i) {
            screen = capture();
            if ((screen.find(text) != std::string::npos) == shown)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    int tmux(const std::string& arguments)
    {
        return std::system(("tmux -L " + socket_ + " " + arguments).c_str());
    }

    std::string socket_;
};
