#pragma once
// Plain 16-bit PCM WAV files.

#include <string>
#include <vector>

// Writes interleaved 16-bit samples with `channels` channels at `rate` frames
// a second to `path`; false when the file cannot be written.
bool writewav(const std::string& path, const std::vector<short>& samples, int channels, int rate);
