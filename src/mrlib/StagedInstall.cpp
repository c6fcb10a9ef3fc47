/*
 * Unpacks a tar archive so that it can be undone. Stage clears the work folder, lists the archive
 * with ListTar, and refuses absolute or ".." member names. It then runs /bin/tar into work/staging
 * and refuses links that point out of it. MoveIn renames each staged entry into the target, moving
 * any file it replaces to work/kept and recording both lists, which PutBack uses to undo the move.
 * The destructor deletes the whole work folder, kept files included, so PutBack must run before
 * the object goes.
 */
#include "mrlib/StagedInstall.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "mrlib/TarListing.h"
#include "mrlib/process.h"

namespace stdfs = std::filesystem;

namespace {

// ".tgz" and ".tar.gz" both end in 'z' and get gzip.
bool EndsInZ(const std::string& path) { return !path.empty() && path.back() == 'z'; }

// A member name tar unpacks below the folder it is given: relative, and no
// ".." anywhere in it.
bool IsPlainMember(const stdfs::path& path) {
  // Each component is checked on its own, so "a/../b" is refused even though it would stay inside.
  if (path.is_absolute()) return false;
  for (const stdfs::path& part : path)
    if (part == "..") return false;
  return true;
}

// A relative path that stays below where it is unpacked.
bool StaysInside(const stdfs::path& path) {
  if (path.is_absolute()) return false;
  // "a/../b" normalizes to "b" and passes. "a/../../b" becomes "../b" and is refused.
  const stdfs::path normal = path.lexically_normal();
  return normal.empty() || *normal.begin() != "..";
}

// Links that tar unpacked must not lead out of the staging folder: moved in,
// they would let later writes reach anywhere.
bool LinksStayInside(const stdfs::path& staging) {
  for (const auto& entry : stdfs::recursive_directory_iterator(staging)) {
    if (!entry.is_symlink()) continue;
    const stdfs::path link = stdfs::read_symlink(entry.path());
    // A link's target is taken relative to its own folder. A link x/l pointing to "../../etc"
    // gives "x/../../etc", which normalizes to "../etc" and is refused.
    const stdfs::path from = stdfs::relative(entry.path().parent_path(), staging);
    if (link.is_absolute() || !StaysInside(from / link)) return false;
  }
  return true;
}

}  // namespace

namespace mrlib {

StagedInstall::StagedInstall(const std::string& workfolder) : work(workfolder) {}

StagedInstall::~StagedInstall() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  stdfs::remove_all(work, ignored);
}

bool StagedInstall::List(const std::string& archive, std::string* problem) {
  std::vector<TarMember> listed;
  // Each call starts from an empty list. On a refusal, the names before the refused one remain in
  // members.
  members.clear();
  if (!ListTar(archive, &listed)) {
    *problem = stdfs::path(archive).filename().string() + " is damaged.";
    return false;
  }
  for (const TarMember& member : listed) {
    if (!IsPlainMember(member.name)) {
      *problem = stdfs::path(archive).filename().string() + " holds files outside its folder.";
      return false;
    }
    members.push_back(member.name);
  }
  return true;
}

bool StagedInstall::Stage(const std::string& archive, const std::string& onlyfolder, std::string* problem) {
  std::error_code error;
  stdfs::remove_all(work, error);
  const stdfs::path staging = stdfs::path(work) / "staging";
  // create_directories also answers false when staging already exists, so a leftover that
  // remove_all could not clear is refused too.
  if (!stdfs::create_directories(staging, error)) {
    *problem = "There is no room to unpack " + stdfs::path(archive).filename().string() + ".";
    return false;
  }

  if (!List(archive, problem)) return false;
  bool anywanted = false;
  for (const std::string& member : members)
    anywanted = anywanted || member.compare(0, onlyfolder.size(), onlyfolder) == 0;
  if (!anywanted) return true;

  const bool gzip = EndsInZ(archive);
  // --no-same-owner makes the unpacked files belong to the running user rather than to the owners
  // recorded in the archive.
  std::vector<std::string> unpack = {"/bin/tar", gzip ? "-xzf" : "-xf", archive, "--no-same-owner",
                                     "-C", staging.string()};
  // --no-wildcards makes tar take onlyfolder as a literal member name, not a pattern.
  if (!onlyfolder.empty()) unpack.insert(unpack.end(), {"--no-wildcards", onlyfolder});
  if (runprocess(unpack).status != 0) {
    *problem = stdfs::path(archive).filename().string() + " is damaged.";
    return false;
  }
  // Checked after unpacking, since the links exist only once tar has made them.
  if (!LinksStayInside(staging)) {
    *problem = stdfs::path(archive).filename().string() + " holds links that lead outside its folder.";
    return false;
  }
  return true;
}

bool StagedInstall::MoveIn(const std::string& targetfolder) {
  // Kept for PutBack, which works relative to this folder.
  target = targetfolder;
  const stdfs::path staging = stdfs::path(work) / "staging";
  const stdfs::path kept = stdfs::path(work) / "kept";
  try {
    // Listed first: moving files out while the folder is walked would
    // disturb the walk.
    std::vector<stdfs::directory_entry> staged(stdfs::recursive_directory_iterator(staging), {});
    for (const stdfs::directory_entry& entry : staged) {
      const stdfs::path relative = stdfs::relative(entry.path(), staging);
      const stdfs::path destination = stdfs::path(target) / relative;
      // Real folders are created rather than moved, so they merge with folders already in the
      // target. A link to a folder is moved like a file.
      if (entry.is_directory() && !entry.is_symlink()) {
        stdfs::create_directories(destination);
        continue;
      }
      // symlink_status judges a link at the destination itself, not what it points to.
      if (stdfs::exists(stdfs::symlink_status(destination))) {
        if (stdfs::is_directory(stdfs::symlink_status(destination)))
          throw stdfs::filesystem_error("a folder stands where a file goes", destination,
                                        std::make_error_code(std::errc::is_a_directory));
        stdfs::create_directories((kept / relative).parent_path());
        // The replaced file goes to the same relative path under kept, so PutBack can return it.
        stdfs::rename(destination, kept / relative);
        keptaside.push_back(relative.string());
      }
      // rename cannot cross file systems. If staging and the target lie on different ones, this
      // throws and lands in the catch below.
      stdfs::rename(entry.path(), destination);
      moved.push_back(relative.string());
    }
  } catch (const stdfs::filesystem_error& e) {
    printf("StagedInstall::MoveIn() %s\n", e.what());
    PutBack();
    return false;
  }
  return true;
}

void StagedInstall::PutBack() {
  const stdfs::path kept = stdfs::path(work) / "kept";
  std::error_code error;
  // The removal runs in reverse order of moving. moved holds only files and links, so folders that
  // MoveIn created remain; errors are ignored.
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) stdfs::remove(stdfs::path(target) / *it, error);
  for (const std::string& relative : keptaside) {
    stdfs::rename(kept / relative, stdfs::path(target) / relative, error);
    if (error) printf("StagedInstall::PutBack() %s: %s\n", relative.c_str(), error.message().c_str());
  }
  // Cleared so a second PutBack finds nothing to undo.
  moved.clear();
  keptaside.clear();
}

}  // namespace mrlib
