// pictures_fuzz.cpp -- any .rle picture or .raw image draws without harm
#include "images/fichgraf.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the reader and, for a .raw image, its size and place.
  const std::uint8_t choice = data[0];
  fuzz::PrepareFile("picture", data + 1, size - 1);
  bool status = false;
  if (choice & 1) {
    fichgraf::ShowRlePicture("picture", 0, 0, status);
  } else {
    const auto width = static_cast<std::uint16_t>(1 + (choice >> 1) % 64);
    fichgraf::ShowRawImage(width, 24, static_cast<std::uint16_t>(620 + choice % 40), 470, "picture",
                           status);
  }
  fuzz::ExpectNothingAllocated();
  return 0;
}
