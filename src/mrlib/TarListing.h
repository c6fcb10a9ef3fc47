#pragma once
// The member list of a tar archive, read in-process: the names tar would
// unpack, gzip-compressed or not (told apart by the bytes, not the name).
// Understands the ustar, GNU (long names and links) and pax (path and
// linkpath) forms.

#include <string>
#include <vector>

namespace mrlib {

struct TarMember {
  std::string name;
  char type = '0';   // the header's type flag: '0' file, '2' symbolic link, '5' folder, ...
  std::string link;  // where a link leads
};

// False, with the reason logged, when the archive cannot be opened or is
// damaged: cut short, a header whose checksum fails, a size or a record that
// does not fit.
bool ListTar(const std::string& archive, std::vector<TarMember>* members);

}  // namespace mrlib
