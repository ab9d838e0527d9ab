#include "platform/video/presenter.h"

#include "platform/core/host_settings.h"
#include "platform/video/presenter_host.h"

#include <cstdio>

namespace host {
namespace {

class HeadlessPresenter final : public Presenter {
public:
    void show(const pc::Frame&) override {}
    bool isWindow() const override { return false; }
    int scale() const override { return 1; }
};

// Chosen at the first use and kept to the end of the process, past the exit
// handlers that set text mode (which presents once more).
Presenter& presenter()
{
    static Presenter* chosen = [] {
        std::unique_ptr<Presenter> window;
        if (displayChoice() == Display::Window) {
            window = makeWindowPresenter(windowScale());
            if (!window)
                std::fprintf(stderr, "lumo: no window can be opened; running headless\n");
        }
        return window ? window.release() : new HeadlessPresenter;
    }();
    return *chosen;
}

} // namespace

void presentScreen()
{
    Presenter& monitor = presenter();
    if (monitor.isWindow())
        monitor.show(pc::scanOut());
}

bool saveScreenshot(const std::string& path, std::string& error)
{
    return pc::writePng(path, pc::scanOut(), error);
}

bool windowPresenterActive() { return presenter().isWindow(); }

int presenterScale() { return presenter().scale(); }

} // namespace host
