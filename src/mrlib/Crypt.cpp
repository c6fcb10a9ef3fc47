/*
 * Enciphers and deciphers buffers and package files with Blowfish in CFB-64 mode through OpenSSL.
 * Buffer calls go straight to cipher. File calls open the source and, for packages, read or write
 * the marker and the size-prefixed extra data, then pass the body through cipherChunks one chunk
 * at a time to a sink. writeBeside decides whether an output file stays and may replace its
 * source, and decryptfiletostr collects the chunks into a string instead. The key schedule in
 * bfkey is built once in the constructor and used by every call, while ivec is rewritten on each
 * call.
 */
#include "mrlib/Crypt.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

// The Blowfish calls are deprecated in OpenSSL 3 but remain the only
// interface that speaks this exact CFB-64 stream; the package format is fixed.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace mrlib {

// The marker that isfileencrypted compares against the start of a file, and that encryptfile
// writes in mode 0.
const unsigned char Crypt::encfileheader[16] = {0xd2, 0xb2, 0x82, 0x97, 0xfb, 0x5b, 0xe9, 0x9d,
                                                0x0d, 0x18, 0xab, 0xf9, 0x56, 0x1b, 0xd5, 0x94};

namespace {

// Gives the size of the whole file (-1 when fstat fails) without moving the stream; callers
// subtract ftell from it to get the body bytes left after a header.
long FileSize(FILE* f) {
  struct stat st;
  return fstat(fileno(f), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// A chunk sink that fails when fwrite writes fewer bytes than asked, which makes cipherChunks
// stop.
std::function<bool(const unsigned char*, size_t)> WriteTo(FILE* out) {
  return [out](const unsigned char* data, size_t len) { return std::fwrite(data, 1, len, out) == len; };
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The caller owns the returned stream and must close it; on failure it logs and gives null.
FILE* OpenToRead(const std::string& filename, const char* caller) {
  FILE* in = std::fopen(filename.c_str(), "rb");
  if (!in) printf("%s Unable to open filename: '%s'\n", caller, filename.c_str());
  return in;
}

}  // namespace

Crypt::Crypt(const std::string& key) {
  BF_set_key(&bfkey, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
  std::memset(ivec, 0, sizeof ivec);
}

void Crypt::cipher(const unsigned char* input, int inputlen, unsigned char* output, int direction) {
  // Clearing the feedback block and offset on every call makes each buffer and each chunk a stream
  // of its own. Without it, every chunk would depend on the state the one before it left behind.
  std::memset(ivec, 0, sizeof ivec);
  int num = 0;
  BF_cfb64_encrypt(input, output, inputlen, &bfkey, ivec, &num, direction);
}

// Always returns 0; output must hold inputlen bytes, because CFB output is as long as its input.
int Crypt::encrypt(const unsigned char* input, int inputlen, unsigned char* output) {
  cipher(input, inputlen, output, BF_ENCRYPT);
  return 0;
}

int Crypt::decrypt(const unsigned char* input, int inputlen, unsigned char* output) {
  cipher(input, inputlen, output, BF_DECRYPT);
  return 0;
}

int Crypt::encrypt(const std::string* input, std::string* output) {
  std::string result(input->size(), '\0');
  cipher(reinterpret_cast<const unsigned char*>(input->data()), static_cast<int>(input->size()),
         reinterpret_cast<unsigned char*>(&result[0]), BF_ENCRYPT);
  *output = result;
  return 0;
}

// The file must be strictly longer than the marker, so a file that holds only the 16 marker bytes
// counts as not encrypted. An unreadable file also gives false.
bool Crypt::isfileencrypted(const std::string& filename) {
  FILE* f = OpenToRead(filename, "Crypt::isfileencrypted()");
  if (!f) return false;
  unsigned char head[sizeof encfileheader];
  bool marked = FileSize(f) > static_cast<long>(sizeof head) &&
                std::fread(head, 1, sizeof head, f) == sizeof head &&
                std::memcmp(head, encfileheader, sizeof head) == 0;
  std::fclose(f);
  return marked;
}

// Seeks to just past the marker and reads the size as little-endian: bytes 10 02 00 00 give 0x210,
// which is 528. It then reads that many enciphered bytes and leaves the stream at the start of the
// body.
int Crypt::readExtraData(FILE* in, std::string* enciphered, const char* caller) {
  unsigned char sizebytes[4];
  if (std::fseek(in, sizeof encfileheader, SEEK_SET) != 0 || std::fread(sizebytes, 1, 4, in) != 4) {
    printf("%s Error reading extrainfosize\n", caller);
    return -1;
  }
  uint32_t n = sizebytes[0] | sizebytes[1] << 8 | sizebytes[2] << 16 | uint32_t(sizebytes[3]) << 24;
  // Checked before anything is allocated, so a corrupt size field cannot ask for gigabytes.
  if (n > static_cast<uint32_t>(maxextradata)) {
    printf("%s Extra data size %u exceeds %d bytes, package refused\n", caller, n, maxextradata);
    return -1;
  }
  enciphered->assign(n, '\0');
  if (n > 0 && std::fread(&(*enciphered)[0], 1, n, in) != n) {
    printf("%s Error reading extra info section\n", caller);
    return -1;
  }
  return 0;
}

int Crypt::resolveMode(const std::string& filename, int mode) {
  if (mode != -1) return mode;
  return isfileencrypted(filename) ? 0 : 1;
}

// Reads left bytes in chunks: 2500 gives 1024, 1024 and 452, after which left falls to -52 and the
// loop ends. A short read or a refusing sink stops at once, and earlier chunks have already gone
// to the sink.
bool Crypt::cipherChunks(FILE* in, long left, int direction, const char* caller, const ChunkSink& sink) {
  unsigned char plain[chunksize], out[chunksize];
  long size = left;
  while (left > 0) {
    size_t want = left < chunksize ? static_cast<size_t>(left) : chunksize;
    if (std::fread(plain, 1, want, in) != want) {
      printf("%s Unable to read part of the incoming file, filesize: %ld  filesizeleft: %ld\n", caller,
             size, left);
      return false;
    }
    cipher(plain, static_cast<int>(want), out, direction);
    if (!sink(out, want)) {
      printf("%s Unable to output some part of the encrypted data\n", caller);
      return false;
    }
    left -= chunksize;
  }
  return true;
}

// Writes outname next to the source; only a complete, closed output may
// stand, and only then may it replace the source.
int Crypt::writeBeside(FILE* in, const std::string& source, const std::string& outname,
                       bool keepfilename, const char* caller,
                       const std::function<bool(FILE* out)>& writer) {
  FILE* out = std::fopen(outname.c_str(), "wb");
  if (!out) {
    printf("%s Unable to create new output file: '%s'\n", caller, outname.c_str());
    std::fclose(in);
    return -1;
  }
  // The writer runs while both streams are still open; this method closes in, so callers must not
  // close it themselves.
  bool written = writer(out);
  std::fclose(in);
  // Buffered bytes are flushed at close, so a failing fclose also means the output is incomplete.
  if (std::fclose(out) != 0) {
    printf("%s Unable to finish output file: '%s'\n", caller, outname.c_str());
    written = false;
  }
  if (!written) {
    std::remove(outname.c_str());
    return -1;
  }
  if (keepfilename && std::rename(outname.c_str(), source.c_str()) != 0) {
    printf("An error has occured: %d\n", errno);
    std::remove(outname.c_str());
    return -1;
  }
  return 0;
}

int Crypt::encryptfile(const std::string& filename, int mode, const std::string& extradata,
                       bool keepfilename) {
  const char* caller = "Crypt::encryptfile()";
  // The size is checked before anything is opened, so a refused call leaves no output file behind.
  if (mode == 0 && extradata.size() > static_cast<size_t>(maxextradata)) {
    printf("%s Extra data of %zu bytes exceeds %d bytes, refused\n", caller, extradata.size(),
           maxextradata);
    return -1;
  }
  FILE* in = OpenToRead(filename, caller);
  if (!in) return -1;
  return writeBeside(in, filename, filename + ".vle", keepfilename, caller, [&](FILE* out) {
    if (mode == 0) {
      if (std::fwrite(encfileheader, 1, sizeof encfileheader, out) != sizeof encfileheader) {
        printf("%s Unable to output encrypted file header\n", caller);
        return false;
      }
      printf("Wrote out the new VL encryption header\n");
      // The size is written byte by byte, low byte first, so the package layout does not depend on
      // the host's byte order.
      uint32_t n = static_cast<uint32_t>(extradata.size());
      printf("extradata size: %u\n", n);
      unsigned char sizebytes[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                    static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
      if (std::fwrite(sizebytes, 1, 4, out) != 4) {
        printf("%s Unable to output extradatasize\n", caller);
        return false;
      }
      std::string enciphered;
      encrypt(&extradata, &enciphered);
      if (std::fwrite(enciphered.data(), 1, n, out) != n) {
        printf("%s Unable to output extradata\n", caller);
        return false;
      }
    }
    // The input stream is still at offset 0 here, so the whole source file becomes the body.
    return cipherChunks(in, FileSize(in), BF_ENCRYPT, caller, WriteTo(out));
  });
}

int Crypt::decryptfile(const std::string& filename, int mode, std::string* extradata,
                       bool keepfilename) {
  const char* caller = "Crypt::decryptfile()";
  mode = resolveMode(filename, mode);
  // Example: "a.txt.vle" becomes "a.txt", and "a.bin" becomes "a.bin.vld".
  std::string outname = EndsWith(filename, ".vle") ? filename.substr(0, filename.size() - 4)
                                                   : filename + ".vld";
  FILE* in = OpenToRead(filename, caller);
  if (!in) return -1;
  std::string skipped;
  // The extra data is read only to move past it.
  if (mode == 0 && readExtraData(in, &skipped, caller) != 0) {
    std::fclose(in);
    return -1;
  }
  // After readExtraData, ftell points at the body; in other modes it is 0, so the whole file is
  // deciphered.
  long left = FileSize(in) - std::ftell(in);
  return writeBeside(in, filename, outname, keepfilename, caller, [&](FILE* out) {
    return cipherChunks(in, left, BF_DECRYPT, caller, WriteTo(out));
  });
}

std::string Crypt::decryptfiletostr(const std::string& filename, int mode, std::string* extradata) {
  const char* caller = "Crypt::decryptfiletostr()";
  mode = resolveMode(filename, mode);
  FILE* in = OpenToRead(filename, caller);
  if (!in) return "";
  std::string text, skipped;
  // Mode 0 with unreadable extra data gives an empty string; a read error inside cipherChunks
  // keeps the text gathered so far.
  if (mode != 0 || readExtraData(in, &skipped, caller) == 0) {
    cipherChunks(in, FileSize(in) - std::ftell(in), BF_DECRYPT, caller,
                 [&text](const unsigned char* data, size_t len) {
                   text.append(reinterpret_cast<const char*>(data),
                               strnlen(reinterpret_cast<const char*>(data), len));
                   return true;
                 });
  }
  std::fclose(in);
  return text;
}

std::string Crypt::decryptextradatatostr(const std::string& filename) {
  const char* caller = "Crypt::decryptextradatatostr()";
  // The marker is checked first, so a plain file gives an empty string instead of misreading its
  // first bytes as a size.
  if (!isfileencrypted(filename)) return "";
  FILE* in = OpenToRead(filename, caller);
  if (!in) return "";
  std::string enciphered;
  int result = readExtraData(in, &enciphered, caller);
  std::fclose(in);
  if (result != 0) return "";
  std::string plain(enciphered.size(), '\0');
  decrypt(reinterpret_cast<const unsigned char*>(enciphered.data()), static_cast<int>(enciphered.size()),
          reinterpret_cast<unsigned char*>(&plain[0]));
  // Building the result from c_str cuts the text at its first zero byte.
  return std::string(plain.c_str());
}

}  // namespace mrlib
