#pragma once
// The one way the game's code reaches OpenGL: GLEW's header must come before
// any other GL header.
#include <GL/glew.h>
