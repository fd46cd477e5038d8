#pragma once
// A four-component colour: red, green, blue, alpha.

class COLOR {
  public:
    float r, g, b, a;

    COLOR(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
    COLOR(const COLOR& c) = default;
    COLOR& operator=(const COLOR& c) = default;
    ~COLOR() {}
};

// Named colours, fixed for the whole run.
extern const COLOR white;
extern const COLOR black;
extern const COLOR red;
extern const COLOR green;
extern const COLOR blue;
