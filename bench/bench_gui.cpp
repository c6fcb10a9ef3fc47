// Building and showing a control window of 30 widgets for the first time,
// on a headless display with the program data installed in a temporary root.
#include <benchmark/benchmark.h>

#include <string>

#include "DataRoot.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/Window.h"

namespace {

void BM_ShowWindowOf30Widgets(benchmark::State& state) {
  gui::core::App app;
  BenchDisplay display(state, app);
  if (!display.Ok()) return;
  for (auto _ : state) {
    gui::widgets::Window window("Bench", nullptr, gui::core::Rect(), "Window");
    // Half labels, half text buttons, as a typical control panel.
    for (int i = 0; i < 30; ++i) {
      const gui::core::Rect r(Sint16(10 + (i % 6) * 125), Sint16(10 + (i / 6) * 60), 120, 50);
      const std::string n = std::to_string(i);
      if (i % 2)
        new gui::widgets::Button(&window, "button" + n, r, "Button " + n, gui::widgets::Button::Standard, 20, true, 0);
      else
        new gui::widgets::Label(&window, "label" + n, r, "Label " + n, gui::widgets::Label::Center);
    }
    window.Show(true);
  }
}
BENCHMARK(BM_ShowWindowOf30Widgets)->Unit(benchmark::kMillisecond);

}  // namespace
