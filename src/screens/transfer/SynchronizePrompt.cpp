// The question which copy of a file to keep: both versions side by side on
// the View, chosen by touch and confirmed, or the prompt's buttons.
#include <SDL/SDL_gfxPrimitives.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "mrlib/filesystem.h"
#include "screens/transfer/Synchronize.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

const Color kPromptSelected(0xFF0000FFu);
const Color kPromptNameBar(0x0000A0FFu);
const Color kModelBlue(0x005AA0FFu);
// Pause between polls of the event queue while ShowFiles waits for an answer.
const int kWaitMs = 10;

// Two freshly loaded copies; a file that does not load leaves its entry
// empty, drawn as "Invalid File".
template <typename Model>
std::vector<boost::shared_ptr<Model>> LoadBoth(const std::string& filea, const std::string& fileb) {
  // Entry 0 is filea and entry 1 is fileb, matching KeepA and KeepB, which DrawBox uses as
  // indices; a negative LoadFile result empties the entry.
  std::vector<boost::shared_ptr<Model>> models;
  for (const std::string& file : {filea, fileb}) {
    boost::shared_ptr<Model> model(new Model);
    if (model->LoadFile(file) < 0) model.reset();
    models.push_back(model);
  }
  return models;
}

// Patterns and blocks also get CalcTrans(0) before they are drawn; quilts use LoadBoth alone.
template <typename Model>
std::vector<boost::shared_ptr<Model>> LoadBothTransformed(const std::string& filea, const std::string& fileb) {
  std::vector<boost::shared_ptr<Model>> models = LoadBoth<Model>(filea, fileb);
  for (const auto& model : models)
    if (model) model->CalcTrans(0);
  return models;
}

}  // namespace

// Fills the prompt state that OnBlit and OnMouseButtonDown read and adds the buttons. It then
// polls events until a click handler sets diffselected or the app shuts down. Clearing the models
// before returning closes the prompt for IsPromptOpen.
int Synchronize::ShowFiles(const std::string& filea, const std::string& fileb, int type) {
  printf("Synchronize::ShowFiles(%s, %s, %d)\n", filea.c_str(), fileb.c_str(), type);
  // The kind is taken from the last four characters of filea only; fileb's extension is not
  // checked.
  const std::string kind = filea.size() < 4 ? filea : filea.substr(filea.size() - 4);
  difftype = type;
  diffselected = NoAnswer;
  diffpats.clear();
  diffquilts.clear();
  diffblocks.clear();
  if (kind == ".vlp") {
    object = "pattern";
    diffpats = LoadBothTransformed<PatternManager>(filea, fileb);
  } else if (kind == ".vlq") {
    object = "quilt";
    diffquilts = LoadBoth<QuiltManager>(filea, fileb);
  } else if (kind == ".vlb") {
    object = "block";
    diffblocks = LoadBothTransformed<BlockManager>(filea, fileb);
  } else {
    printf("Synchronize::ShowFiles() Unknown extension: '%s'\n", kind.c_str());
    // Returns before any widget is made, so the caller gets NoAnswer.
    return NoAnswer;
  }
  printf("diffpats.size() %zu  diffquilts.size() %zu  diffblocks.size() %zu\n", diffpats.size(), diffquilts.size(),
         diffblocks.size());
  ShowWidget(kBackButton, true);

  const std::string touch = "Touch the " + object + " you want to keep.";
  if (type == Different) {
    SetInstructions(touch, false);
    AddLine("There is a difference in the file: " + mrlib::filesystem::leaf(filea) + ", please touch the " + object +
            " you want to keep.");
  } else {
    AddLine("We have a case mis-match, the files are:");
    AddLine("file 1: " + mrlib::filesystem::leaf(filea));
    AddLine("file 2: " + mrlib::filesystem::leaf(fileb));
    SetInstructions(touch, false);
    AddLine("Please select the Rename option or touch the " + object + " you want to keep.");
  }

  View* view = Glob::view.get();
  const int left = win->Width() / 2 - 100;
  Button* rename = new Button(view, "rename.but", Rect(left, 520, 200, 57), "Rename/Copy Both", Button::Standard, 20,
                              true, 0);
  rename->sigClick.connect(this, &Synchronize::RenameClick);
  Button* ignore = nullptr;
  // The Ignore button exists only for differing files; a case mismatch offers Rename and touching
  // a box.
  if (type == Different) {
    ignore = new Button(view, "ignore.but", Rect(left, 590, 200, 57), "Ignore/Do Not Sync", Button::Standard, 20,
                        true, 0);
    ignore->sigClick.connect(this, &Synchronize::IgnoreClick);
  }
  view->Update();

  // An answer scripted for the screen stands for the operator's (tests,
  // unattended runs).
  std::string scripted;
  // A scripted answer skips the wait loop; std::stoi throws on text that is not a number.
  if (gui::widgets::ScriptedAnswers::Take(name, &scripted)) diffselected = std::stoi(scripted);
  gui::core::App* app = gui::core::App::app;
  // If the app shuts down while waiting, NoAnswer is returned.
  while (diffselected == NoAnswer && app && !app->IsShutdown()) {
    app->ProcessNextEventNoBlock();
    usleep(kWaitMs * 1000);
  }

  if (ignore) view->DeleteChild(ignore);
  view->DeleteChild(rename);
  printf("diffselected: %d\n", diffselected);
  diffpats.clear();
  diffblocks.clear();
  diffquilts.clear();
  view->Update();
  return diffselected;
}

void Synchronize::Answered(int answer) {
  diffselected = answer;
  SetInstructions("Synchronizing data, please wait.", true);
  HideWidget(kBackButton, true);
}

bool Synchronize::RenameClick(Button*) {
  Answered(KeepBoth);
  return true;
}

bool Synchronize::IgnoreClick(Button*) {
  Answered(Ignore);
  return true;
}

// A touch inside box A or B marks it selected and redraws, then asks for confirmation. Only "Yes"
// records the answer and ends the wait in ShowFiles; any other reply clears the mark. The event is
// never reported as handled.
bool Synchronize::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  gui::widgets::MessageBox box("MBSyncDiff", true);
  if (!IsPromptOpen()) return false;
  // Edges count as inside, matching the drawn rectangle that spans x to x + w.
  const auto inside = [event](const Rect& r) {
    return event->x >= r.x && event->y >= r.y && event->x <= r.x + r.w && event->y <= r.y + r.h;
  };
  int touched = NoAnswer;
  if (inside(diffrecta))
    touched = KeepA;
  else if (inside(diffrectb))
    touched = KeepB;
  if (touched == NoAnswer) return false;

  diffselected = touched;
  Glob::view->Update();
  const std::string answer =
      box.Popup("Please confirm that you want to keep this " + object + ".", "", "Yes", "Cancel", "");
  if (answer == "Yes")
    Answered(touched);
  else
    diffselected = NoAnswer;
  return false;
}

bool Synchronize::OnBlit() {
  View& view = *Glob::view;
  // With no prompt open only the flash arrow is drawn; it stops flashing once the drive is mounted
  // and no help window is visible.
  if (!IsPromptOpen()) {
    if (!(helpwin && helpwin->IsVisible()) && Glob::app->IsUSBMounted()) flash = false;
    view.DrawFlashArrow(flash);
    return true;
  }
  if (!bigmsg.empty()) {
    view.arial32->SetStyle(1);
    const int x = view.Width() / 2 - view.arial32->Width(bigmsg) / 2;
    view.arial32->SetColor(0, 0, 0);
    // The headline is drawn twice, offset by two pixels, to give it a shadow.
    view.arial32->Blit(bigmsg, x + 2, 102);
    view.arial32->SetColor(char(255), 0, 0);
    view.arial32->Blit(bigmsg, x, 100);
    view.arial32->SetStyle(0);
  }
  view.arial16->SetStyle(1);
  // The box positions are set on every blit, so OnMouseButtonDown tests the rectangles last drawn.
  diffrecta = Rect(10, 191, 369, 300);
  diffrectb = Rect(389, 191, 369, 300);
  DrawBox(KeepA, diffrecta);
  DrawBox(KeepB, diffrectb);
  view.arial16->SetStyle(0);
  return true;
}

void Synchronize::DrawBox(int index, const Rect& box) {
  View& view = *Glob::view;
  SDL_Surface* screen = gui::core::App::screen;
  const int x = box.x, y = box.y, w = box.w, h = box.h;
  rectangleRGBA(screen, Sint16(x), Sint16(y), Sint16(x + w), Sint16(y + h), 0, 0, 0, 255);
  // The name bar along the bottom 20 pixels takes the selection colour when this box is selected.
  sdl::box(screen, x, y + h - 20, x + w, y + h, diffselected == index ? kPromptSelected : kPromptNameBar);

  PointManager* points = nullptr;
  QuiltManagerPtr quilt;
  // Whichever list holds two models decides the kind; an entry emptied by a failed load leaves
  // both pointers null, and the box shows "Invalid File".
  if (diffpats.size() == 2)
    points = diffpats[index].get();
  else if (diffblocks.size() == 2)
    points = diffblocks[index].get();
  else if (diffquilts.size() == 2)
    quilt = diffquilts[index];
  std::string name;
  float width = 1, height = 1;
  entities::Point centre(0, 0);
  if (points) {
    name = points->GetName(), width = points->width, height = points->height, centre = points->center;
  } else if (quilt) {
    name = quilt->GetName(), width = quilt->width, height = quilt->height, centre = quilt->center;
  } else {
    name = "Unknown";
  }
  float side = std::max(width, height);
  // Keeps the fit sane for a zero, negative, NaN or infinite size; e.g. a model with width and
  // height 0 is fitted as side 1.
  if (!(side > 0) || !std::isfinite(side)) side = 1;

  const std::string& label = index == KeepA ? labela : labelb;
  view.arial20->SetColor(0, 0, 0);
  view.arial20->Blit(label, x + (w - view.arial20->Width(label)) / 2, y - 25);
  view.arial16->SetColor(char(255), char(255), char(255));
  view.arial16->Blit(name, x + (w - view.arial16->Width(name)) / 2, y + h - 20);

  view.FitIntoBox(centre, side, x, y, w, h);
  const Color colour = diffselected == index ? kPromptSelected : kModelBlue;
  if (points)
    view.DrawPM(points, screen, colour, 3, true, false);
  else if (quilt)
    view.DrawQuilt(quilt, colour, false);
  else
    view.arial16->Blit("Invalid File", x + (w - view.arial16->Width("Invalid File")) / 2, y + h / 2);
}
