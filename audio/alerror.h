#pragma once
// How the audio code names an OpenAL error code on the console.

// Prints "invalid value", "out of memory" or "error <hex code>" and a line end
// on standard output.
void printalerror(int code);

// The one failure of the audio that ends the game: a source or buffer that
// cannot be made.  Prints the error as above and ends with status 1.
[[noreturn]] void failalcreation(int code);
