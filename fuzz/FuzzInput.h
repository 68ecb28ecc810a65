#ifndef VN_FUZZ_FUZZINPUT_H
#define VN_FUZZ_FUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <string>

// The input as a file, for readers that take a path: one file per process, in a private
// directory made at the first call, rewritten for every input.
const std::string& inputFile(const uint8_t* data, size_t size);

// For LLVMFuzzerInitialize: adds "-max_len=<length>" to the arguments unless they give one.
// libFuzzer's own default (4096 bytes, or the longest seed) is too short for the faults that
// only a long input shows: deep nesting, lines and heads near their bounds.
int defaultMaxLen(int* argc, char*** argv, size_t length);

#endif
