#pragma once
// The one way a textured rectangle of the play plane is drawn: one image
// pixel per unit, corners bottom-left, bottom-right, top-right, top-left, and
// the image's first row (t = 0) along the top edge, so images uploaded
// without flipping show upright.  z is 0.

// One quad, in its own glBegin/glEnd.
void texturedquad(float left, float bottom, float right, float top);

// The four corners of the same quad, for a caller that has begun GL_QUADS and
// draws many quads in one go.
void texturedquadcorners(float left, float bottom, float right, float top);

// Textured quads drawn one after another in the current colour: 2-D
// texturing is switched on once (and, for unlit quads, lighting off), and
// quads in a row that share a texture go into one glBegin/glEnd.  The
// picture is that of drawing each quad on its own.  The destructor ends the
// last run and switches texturing off (and lighting back on).  The caller
// may change the current colour between quads.
class texturedquads {
  public:
    explicit texturedquads(bool unlit);
    ~texturedquads();
    texturedquads(const texturedquads&) = delete;
    texturedquads& operator=(const texturedquads&) = delete;

    void draw(unsigned texture, float left, float bottom, float right, float top);

  private:
    bool unlit_;
    bool open_ = false; // a run of quads has begun with bound_
    unsigned bound_ = 0;
};
