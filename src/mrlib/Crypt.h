#pragma once
#include <openssl/blowfish.h>

#include <cstdio>
#include <functional>
#include <string>

namespace mrlib {

// Built-in package keys, the defaults of the settings that will carry them.
// Keys are secrets: pass them to Crypt, never print or log them.
constexpr char DefaultProgramUpdateKey[] = "KWZTRMBHE740";
constexpr char DefaultDriveUpdateKey[] = "KXVW80264BRGHMN";

// Blowfish in 64-bit cipher-feedback mode, and the enciphered package format:
// marker (16 bytes), extra-data size (u32 little-endian), enciphered extra
// data, then the body enciphered in 1024-byte chunks. Every buffer operation
// and every chunk starts a fresh stream from a zero feedback block, so each
// chunk can be deciphered on its own.
class Crypt {
 public:
  static constexpr int chunksize = 1024;
  static constexpr int maxextradata = 1024;
  static const unsigned char encfileheader[16];

  explicit Crypt(const std::string& key);

  int encrypt(const unsigned char* input, int inputlen, unsigned char* output);
  int decrypt(const unsigned char* input, int inputlen, unsigned char* output);
  int encrypt(const std::string* input, std::string* output);

  bool isfileencrypted(const std::string& filename);

  // mode 0 writes marker and extra data before the body, any other mode the
  // body only. Writes filename + ".vle"; with keepfilename the package then
  // replaces the plain file. A failed write leaves the source untouched.
  int encryptfile(const std::string& filename, int mode, const std::string& extradata,
                  bool keepfilename);
  // mode 0 skips marker and extra data, -1 decides by the marker, any other
  // mode takes the whole file as body. extradata is not written.
  int decryptfile(const std::string& filename, int mode, std::string* extradata,
                  bool keepfilename);
  // The deciphered body as text; each chunk ends at its first zero byte.
  std::string decryptfiletostr(const std::string& filename, int mode, std::string* extradata);
  std::string decryptextradatatostr(const std::string& filename);

  BF_KEY bfkey;
  unsigned char ivec[32];

 private:
  using ChunkSink = std::function<bool(const unsigned char* data, size_t len)>;

  void cipher(const unsigned char* input, int inputlen, unsigned char* output, int direction);
  int readExtraData(FILE* in, std::string* enciphered, const char* caller);
  int resolveMode(const std::string& filename, int mode);
  bool cipherChunks(FILE* in, long left, int direction, const char* caller, const ChunkSink& sink);
  int writeBeside(FILE* in, const std::string& source, const std::string& outname,
                  bool keepfilename, const char* caller,
                  const std::function<bool(FILE* out)>& writer);
};

}  // namespace mrlib
