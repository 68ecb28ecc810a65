#ifndef VN_FUZZ_FUZZINPUT_H
#define VN_FUZZ_FUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <string>

// The input as a file, for readers that take a path: one file per process, in a private
// directory made at the first call, rewritten for every input.
const std::string& inputFile(const uint8_t* data, size_t size);

#endif
