#pragma once
// The one way a textured rectangle of the play plane is drawn: one image
// pixel per unit, corners bottom-left, bottom-right, top-right, top-left, and
// the image's first row (t = 0) along the top edge, so images uploaded
// without flipping show upright.  z is 0.

// A rectangle of the play plane, in units.
struct planerect {
    float left, bottom, right, top;
};

// One quad, in its own glBegin/glEnd.
void texturedquad(float left, float bottom, float right, float top);

// Whether rectangles of the play plane lie wholly inside the view of the
// current camera (modelview, projection), taken when the object is made.
//
// Quads drawn one after another under the same GL state reach the renderer
// as one primitive.  Mesa's software renderer rasterises the quads of a
// primitive that has a quad crossing the edge of the view slightly
// differently (the pixels along a quad's diagonal may come out one step
// apart) from the same quads drawn without it.  So the runs of quads below
// keep a quad that is not wholly inside the view apart from the others (see
// splitdraw): the picture stays that of drawing every quad on its own.
class viewcheck {
  public:
    viewcheck();
    bool inside(const planerect& r) const;

  private:
    float m_[16]; // projection times modelview, column-major
};

// Keeps the quads drawn before from being merged into one primitive with
// those drawn after, without any change of state.
void splitdraw();

// Flat quads drawn one after another in the current colour, textured or not:
// 2-D texturing is switched on once for textured quads, lighting off once
// for unlit ones, and a texture is bound only when it changes.  The picture
// is that of drawing each quad on its own with its state switched on and off
// around it.  The caller may change the current colour between quads.  The
// state between drawing steps is left behind on destruction.
class flatquads {
  public:
    flatquads(bool textured, bool unlit);
    ~flatquads();
    flatquads(const flatquads&) = delete;
    flatquads& operator=(const flatquads&) = delete;

    // `texture` is not looked at for untextured quads.
    void draw(unsigned texture, const planerect& quad);

  private:
    void begin();
    void end();

    bool textured_, unlit_;
    viewcheck view_;
    bool begun_ = false; // the state is switched on
    bool bound_ = false; // texture_ is bound
    unsigned texture_ = 0;
};
