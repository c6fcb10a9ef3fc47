#pragma once
#include <ctime>
#include <string>

class QuiltManager;

// Where an unsaved quilt in work is kept between visits of the sequencing
// and sewing screens.
extern const char kWorkInProgressFolder[];

// Where the quilt is kept as the work in progress: its name made a safe file
// name, then ".vlq". Every writer and reader of the catalog goes by this.
std::string WorkInProgressFile(const QuiltManager& quilt);

// Saves a work-in-progress quilt as its name + ".vlq" in the "Work In
// Progress" catalog (made when missing); the name becomes a file name only
// through the checked file-name function. A failed write keeps the last
// autosave, leaves the quilt marked unsaved and tells the operator. `who`
// names the screen in the log. True when the quilt was written.
bool AutosaveWorkInProgress(QuiltManager& quilt, const std::string& who);

// Writes the quilt with its work-in-progress flag as given (a copy that opens
// as an ordinary quilt is written with false); the quilt keeps its own flag.
// 0, or -1 with any old file at `path` kept.
int WriteQuiltFlagged(QuiltManager& quilt, const std::string& path, bool wip);

// A copy of the quilt named with the date stamp of `when` in the "Work In
// Progress Backup" catalog (made when missing), its flag blank; the operator
// is told in the box `boxname` whether it was saved. True when written.
bool BackupWorkInProgress(QuiltManager& quilt, std::time_t when, const std::string& boxname = "BackupMsg");
// Unless "autobackup" says not to ask, asks in the box `boxname` whether to
// keep such a copy; "Don't Ask" sets "autobackup".
void OfferWorkInProgressBackup(QuiltManager& quilt, const std::string& boxname);
