// Screens change their panels by full widget name, never through pointers
// they keep; a misspelt or not yet made name is logged and the screen goes on.
#include <cstdio>

#include "app/Translation.h"
#include "app/core/Glob.h"
#include "screens/base/Screen.h"

gui::widgets::Widget* Screen::FindChildWidget(const std::string& widgetname) { return win->FindChild(widgetname); }

gui::widgets::Widget* Screen::FindNamedWidget(const std::string& widgetname, const char* operation) {
  if (!win) return nullptr;
  gui::widgets::Widget* found = FindChildWidget(widgetname);
  if (!found) printf("SCR::%s(%s) Unable to find widget\n", operation, widgetname.c_str());
  return found;
}

// Callers name only buttons here; settings widgets are buttons too.
gui::widgets::Button* Screen::FindButton(const std::string& widgetname, const char* operation) {
  return static_cast<gui::widgets::Button*>(FindNamedWidget(widgetname, operation));
}

void Screen::DisableButton(const std::string& widgetname, const std::string& disablestr1,
                           const std::string& disablestr2, bool update) {
  if (gui::widgets::Button* button = FindButton(widgetname, "DisableButton"))
    button->Disable(disablestr1, disablestr2, update);
}

void Screen::EnableButton(const std::string& widgetname, bool update) {
  gui::widgets::Button* button = FindButton(widgetname, "EnableButton");
  if (!button) return;
  button->Enable(update);
  if (update) button->Update();
}

void Screen::UpdateWidget(const std::string& widgetname) {
  if (gui::widgets::Widget* widget = FindNamedWidget(widgetname, "UpdateWidget")) widget->Update();
}

void Screen::SetActiveWidget(const std::string& widgetname, bool isactive, bool update) {
  if (gui::widgets::Button* button = FindButton(widgetname, "SetActiveWidget")) button->SetActive(isactive, update);
}

std::string Screen::GetTextWidget(const std::string& widgetname) {
  if (!win) return std::string();
  gui::widgets::Widget* widget = FindChildWidget(widgetname);
  return widget ? widget->GetText() : std::string();
}

// The same text again costs nothing: no redraw, and a hidden widget stays
// hidden. The comparison is with the text before translation.
void Screen::SetTextWidget(const std::string& widgetname, const std::string& newtext, bool update) {
  if (!win) return;
  gui::widgets::Widget* widget = FindChildWidget(widgetname);
  if (!widget) {
    printf("SCR::SetTextWidget(%s, %s) Unable to find widget\n", widgetname.c_str(), newtext.c_str());
    return;
  }
  if (widget->GetText() == newtext) return;
  widget->SetText(_T(newtext), false);
  if (!widget->IsVisible()) widget->SetVisible(true, false);
  if (update) widget->Update();
}

void Screen::HideWidget(const std::string& widgetname, bool update) {
  if (gui::widgets::Widget* widget = FindNamedWidget(widgetname, "HideWidget")) widget->SetVisible(false, update);
}

void Screen::ShowWidget(const std::string& widgetname, bool update) {
  if (gui::widgets::Widget* widget = FindNamedWidget(widgetname, "ShowWidget")) widget->SetVisible(true, update);
}

// --- widgets on the View ---

gui::widgets::Widget* Screen::CreateVW(const std::string&) { return nullptr; }

gui::widgets::Widget* Screen::FindViewWidget(const std::string& widgetname) {
  return Glob::view ? Glob::view->FindChild("View." + widgetname) : nullptr;
}

bool Screen::IsVisibleVW(const std::string& widgetname) {
  gui::widgets::Widget* widget = FindViewWidget(widgetname);
  return widget && widget->IsVisible();
}

void Screen::ShowOrHideVW(const std::string& widgetname, bool visible, bool update, const char* operation) {
  gui::widgets::Widget* widget = FindViewWidget(widgetname);
  if (!widget) widget = CreateVW(widgetname);
  if (!widget) {
    printf("Screen::%s(%s) unable to create widget\n", operation, widgetname.c_str());
    return;
  }
  widget->SetVisible(visible, update);
}

void Screen::HideVW(const std::string& widgetname, bool update) { ShowOrHideVW(widgetname, false, update, "HideVW"); }

void Screen::ShowVW(const std::string& widgetname, bool update) { ShowOrHideVW(widgetname, true, update, "ShowVW"); }
