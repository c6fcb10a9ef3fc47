#pragma once
// Free functions through which the program touches files, folders and fixed
// shell commands. They keep no state. Most of them log what they do on
// standard output ("fs::..."), so the log shows every removal, copy and rename.
//
// Trailing slashes: exists, is_directory, file_size and the folder tests of
// the listing, removal, copy and compare functions strip every trailing "/"
// first; a path made only of slashes is therefore absent.
//
// The removal and copy functions never follow a symbolic link found inside the
// tree they walk: a link is removed as itself, and copying skips it, so a link
// on a drive cannot make them delete or read anything outside that tree.

#include <cstdio>
#include <ios>
#include <string>
#include <vector>

namespace mrlib {
namespace filesystem {

bool exists(std::string filename);
bool is_directory(std::string filename);
// A plain file, the path itself and not what a link leads to: a link could
// lead anywhere, and a pipe or device would block whoever reads it.
bool is_regular_file(std::string path);

// Size in bytes; -1 when the path does not exist, -2 when stat of the path as
// given (trailing "/" kept) fails.
long file_size(std::string path);

// The beginning of a file as a header test sees it: whether the file opened,
// and its first bytes, fewer than asked when it holds fewer or cannot be read.
struct FileStart {
  bool opened = false;
  std::string bytes;
};

// The first `count` bytes of the file. Cheap enough to ask of every file of a
// large catalog.
FileStart readstart(const std::string& filename, size_t count);

// The whole of a plain file of at most `limit` bytes, read in one go: an
// open, a read and a close, where a stream reads and seeks again and again.
// `opened` as for readstart; `whole` false, with no bytes, when the file is
// larger, not a plain file, or finds no memory for its bytes: the caller
// then reads it as it goes.
struct WholeFile {
  bool opened = false;
  bool whole = false;
  std::string bytes;
};
WholeFile readwhole(const std::string& filename, size_t limit);

// readstart of each of `names` inside `folder`, in the order given. The files
// are read on several threads at once: a catalog of thousands of files costs
// an open, a read and a close each, and the system serves those side by side.
std::vector<FileStart> readstarts(const std::string& folder, const std::vector<std::string>& names, size_t count);

// Last path component after removing one trailing "/": "a/b/" gives "b".
std::string leaf(std::string fullpath);

// Folder entries in readdir order without "." and "..", as bare names or with
// the folder prefixed. Recursive listings are pre-order: a subfolder's entries
// follow it directly (bare names without the subfolder when !fullname).
std::vector<std::string> listdir(std::string directory, bool fullname, bool recursive);

// The number at the start of the first line: -1 when the file cannot be
// opened, -2 when it is empty or its first line exceeds 254 characters.
int readfiletoint(std::string filename);

// Writes the value in decimal, no line end, over the file in place (it is also
// used for device attribute files, which cannot be replaced). 0 or -1.
int writeinttofile(std::string path, int value);

// The C library's fopen that also warns in the log when the process holds
// more than 512 descriptors, listing them, to catch leaked files early.
FILE* fopen(const char* path, const char* mode);

// Unlinks a file. The flag has no effect; callers pass it for old reasons.
int remove(std::string path, bool flag = false);
int rename(std::string from, std::string to);
int create_directory(std::string path);
// Makes the folder unless something of that name is there already.
void create_missing_directory(const std::string& path);

// Copies a file's bytes. 0 only when every write and the close of the
// destination succeeded.
int copy_file(std::string from, std::string to);

// 0 when both files exist with the same size and bytes, else -1.
int compare_files(std::string filea, std::string fileb);

// Deletes everything in dir, and dir itself when removedir is true. Keeps
// going past entries it cannot delete; always 0.
int remove_all(std::string dir, bool removedir);

// Deletes dir's files when deletefiles, its subfolders when recursive, then
// tries rmdir on dir (which fails quietly while anything is left). -1 when dir
// is not a folder, else 0.
int removedir(std::string dir, bool deletefiles, bool recursive);

// Copies the files of fromdir into todir (created one level deep when
// missing), subfolders too when recursive. With erasefilesaftercopy (a move)
// a source file is deleted only after its copy fully succeeded;
// erasediraftercopy removes fromdir only when everything was copied. -1 when
// the copy cannot start or any file failed to copy (those sources are kept).
// Symbolic links and special files are skipped.
int copy_dir_contents(std::string fromdir, std::string todir, bool erasefilesaftercopy, bool erasediraftercopy,
                      bool recursive);

// Standard output of a fixed shell command line (never one built from file or
// user-typed names: use the process runner for those). With maxnumoflines 1
// only the text before the first line end; "" when the shell cannot start.
std::string runproctostring(std::string cmd, int maxnumoflines);

// The number a fixed shell command prints; -1 when it printed nothing. The
// flag has no effect.
int runproctoint(std::string cmd, bool flag = false);

// "[Stream Good]" or the set state bits, e.g. "[EOF, FAIL]", for log lines.
std::string fstreamstate(const std::ios& stream);

}  // namespace filesystem
}  // namespace mrlib
