#include "platform/quadqueue.h"

#include "platform/gl.h"
#include "platform/quad.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

// Quads held at most before the queue draws them: the overlap test runs
// over everything held, so the queue stays short.
constexpr size_t maxheld = 256;

} // namespace

quadqueue::quadqueue(const quadlight& light) : light_(light) {
    held_.reserve(maxheld);
}

quadqueue::~quadqueue() {
    flush();
}

void quadqueue::lit(const planerect& quad, const planerect& lightfrom, unsigned colourtex,
                    unsigned normaltex, const float* colour) {
    add(entry{litkind,
              colourtex,
              normaltex,
              quad,
              lightfrom,
              {colour[0], colour[1], colour[2], colour[3]},
              0});
}

void quadqueue::textured(const planerect& quad, unsigned texture, const float* colour) {
    add(entry{
        texturedkind, texture, 0, quad, quad, {colour[0], colour[1], colour[2], colour[3]}, 0});
}

void quadqueue::plain(const planerect& quad, const float* colour) {
    add(entry{plainkind, 0, 0, quad, quad, {colour[0], colour[1], colour[2], colour[3]}, 0});
}

bool quadqueue::samestate(const entry& a, const entry& b) {
    return a.what == b.what && a.colourtex == b.colourtex && a.normaltex == b.normaltex;
}

// Overlap with a unit to spare, so quads that only touch count too: a
// rasterised edge never reaches a pixel a whole unit away.
bool quadqueue::overlap(const planerect& a, const planerect& b) {
    return a.left < b.right + 1 && b.left < a.right + 1 && a.bottom < b.top + 1 &&
           b.bottom < a.top + 1;
}

void quadqueue::add(const entry& e) {
    bool blocked = held_.size() >= maxheld;
    for (size_t i = 0; i < held_.size() && !blocked; ++i)
        blocked = !samestate(held_[i], e) && overlap(held_[i].quad, e.quad);
    if (blocked) flush();
    held_.push_back(e);
    held_.back().order = int(held_.size());
}

void quadqueue::flush() {
    if (held_.empty()) return;
    std::sort(held_.begin(), held_.end(), [](const entry& a, const entry& b) {
        return std::tie(a.what, a.colourtex, a.normaltex, a.order) <
               std::tie(b.what, b.colourtex, b.normaltex, b.order);
    });
    std::optional<litquads> lit;
    std::optional<texturedquads> textured;
    bool plain = false;
    for (const entry& e : held_) {
        if (e.what != litkind) lit.reset();
        if (e.what != texturedkind) textured.reset();
        if (e.what != plainkind && plain) {
            glEnd();
            glEnable(GL_LIGHTING);
            plain = false;
        }
        glColor4fv(e.colour);
        switch (e.what) {
        case litkind:
            if (!lit) lit.emplace(light_);
            lit->draw(e.quad, e.lightfrom, e.colourtex, e.normaltex);
            break;
        case texturedkind:
            if (!textured) textured.emplace(true);
            textured->draw(e.colourtex, e.quad.left, e.quad.bottom, e.quad.right, e.quad.top);
            break;
        case plainkind:
            if (!plain) {
                glDisable(GL_LIGHTING);
                glBegin(GL_QUADS);
                plain = true;
            }
            texturedquadcorners(e.quad.left, e.quad.bottom, e.quad.right, e.quad.top);
            break;
        }
    }
    lit.reset();
    textured.reset();
    if (plain) {
        glEnd();
        glEnable(GL_LIGHTING);
    }
    held_.clear();
}
