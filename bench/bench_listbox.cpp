// A list of 5,000 rows: drawing it, and scrolling it a page at a time with a
// redraw after every page, on a headless display with the program data
// installed in a temporary root. Only the rows in the window are rendered,
// so both cost the same as for a list of one page.
#include <benchmark/benchmark.h>

#include <string>

#include "DataRoot.h"
#include "gui/core/App.h"
#include "gui/widgets/ListBox.h"

namespace {

const int kItems = 5000;

// Runs `body` on a list of kItems rows in a 768x342 panel.
template <typename Body>
void WithList(benchmark::State& state, Body body) {
  gui::core::App app;
  BenchDisplay display(state, app);
  if (!display.Ok()) return;
    gui::widgets::Widget panel(nullptr, "Panel", gui::core::Rect(0, 682, 768, 342));
    gui::widgets::ListBox* list = new gui::widgets::ListBox(&panel, "list", gui::core::Rect(100, 20, 500, 300));
    for (int i = 0; i < kItems; ++i)
      new gui::widgets::ListBoxItem(list, "Pattern number " + std::to_string(i), "");
    list->Update();
  body(state, *list);
}

// Refilling the list the way the library screens do: delete the rows, make
// new ones.
void BM_ListBoxRefill5000(benchmark::State& state) {
  WithList(state, [](benchmark::State& s, gui::widgets::ListBox& list) {
    for (auto _ : s) {
      list.DeleteAllChildren();
      for (int i = 0; i < kItems; ++i)
        new gui::widgets::ListBoxItem(&list, "Pattern number " + std::to_string(i), "");
    }
  });
}
BENCHMARK(BM_ListBoxRefill5000)->Unit(benchmark::kMillisecond);

void BM_ListBoxDraw5000(benchmark::State& state) {
  WithList(state, [](benchmark::State& s, gui::widgets::ListBox& list) {
    list.ScrollTo(kItems / 2);
    for (auto _ : s) list.Update();
  });
}
BENCHMARK(BM_ListBoxDraw5000)->Unit(benchmark::kMicrosecond);

void BM_ListBoxPageThrough5000(benchmark::State& state) {
  WithList(state, [](benchmark::State& s, gui::widgets::ListBox& list) {
    const int pages = kItems / list.VisibleRows();
    for (auto _ : s) {
      list.SelectFirstItem(false);
      for (int page = 0; page < pages; ++page) list.PageDownClick();
    }
    s.counters["pages"] = pages;
  });
}
BENCHMARK(BM_ListBoxPageThrough5000)->Unit(benchmark::kMillisecond);

}  // namespace
