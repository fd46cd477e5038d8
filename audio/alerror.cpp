/*
 * Names two OpenAL error codes in words and others in hexadecimal; the fatal path prints through
 * the same function before exiting.
 */
#include "audio/alerror.h"

#include <AL/al.h>
#include <cstdio>
#include <cstdlib>

void printalerror(int code) {
    if (code == AL_INVALID_VALUE)
        std::printf("invalid value\n");
    else if (code == AL_OUT_OF_MEMORY)
        std::printf("out of memory\n");
    else
        std::printf("error %x\n", unsigned(code));
}

void failalcreation(int code) {
    printalerror(code);
    std::fflush(stdout);
    std::exit(1);
}
