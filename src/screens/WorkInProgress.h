#pragma once
#include <string>

class QuiltManager;

// Where an unsaved quilt in work is kept between visits of the sequencing
// and sewing screens.
extern const char kWorkInProgressFolder[];

// Saves a work-in-progress quilt as its name + ".vlq" in the "Work In
// Progress" catalog (made when missing); the name becomes a file name only
// through the checked file-name function. A failed write keeps the last
// autosave, leaves the quilt marked unsaved and tells the operator. `who`
// names the screen in the log. True when the quilt was written.
bool AutosaveWorkInProgress(QuiltManager& quilt, const std::string& who);
