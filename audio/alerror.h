#pragma once
// How the audio code names an OpenAL error code on the console.

// Prints "invalid value", "out of memory" or "error <hex code>" and a line end
// on standard output.
void printalerror(int code);
