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

// Writes the quilt with its work-in-progress flag as given, keeping the
// quilt's own flag: 0 or -1 as the quilt's writer.
int WriteQuiltFlagged(QuiltManager& quilt, const std::string& path, bool wip);
// Unless "autobackup" says not to ask, asks in the box `boxname` whether to
// keep a dated copy of the quilt in "Work In Progress Backup"; "Don't Ask"
// sets "autobackup". A copy is confirmed only once it was written; a failed
// write says so.
void OfferWorkInProgressBackup(QuiltManager& quilt, const std::string& boxname);
