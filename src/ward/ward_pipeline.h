// The Ward pipeline, written once for the Ward material and every variant of it, as templates
// over the class: this header holds the macros a class body and its source file use, and brings
// in the pipeline's parts, each a job of its own, from the bottom up:
//
//   ward_hooks.h    the named parameter values, the map reads a graph may replace, the decal test
//   ward_frame.h    the shading frames and bumps
//   ward_lobes.h    the widths and lobe colours
//   ward_colors.h   the ten colour outputs, shade and transmission
//   ward_scatter.h  transfer and sample
//
// A class reads its parameters (the 96 fields of OXA_WARD_PARAMS, public) and says at compile
// time, with OXA_WARD_GRAPHS, which map reads a texture graph of its own replaces; the graph
// functions it then supplies are listed in ward_hooks.h.
#pragma once

#include "frame/clipping.h"
#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "ward/ward_colors.h"
#include "ward/ward_params.h"
#include "ward/ward_scatter.h"

// Inside a class body: which map reads the class's graphs replace, a mask of ward::GRAPH_DIFFUSE,
// ward::GRAPH_NORMAL and ward::GRAPH_CUTOUT, or ward::NO_GRAPHS.
#define OXA_WARD_GRAPHS(GRAPHS) \
public:                         \
    static constexpr int kWardGraphs = (GRAPHS);

// Inside a class body: the four shading methods.
#define OXA_WARD_MATERIAL_METHODS                                                       \
public:                                                                                 \
    void shade(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const override;        \
    void transmission(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const override; \
    void transfer(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const override;     \
    void sample(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const override;

// In the class's source file, inside namespace oxa: the four methods, each opening with the
// clipping-plane test and then running the shared pipeline.
#define OXA_WARD_MATERIAL_DEFINITIONS(Class)                                           \
    void Class::shade(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const {        \
        if (::oxa::clippedAway(*this, state)) return;                                  \
        ::oxa::ward::shade(*this, api, state);                                         \
    }                                                                                  \
    void Class::transmission(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const { \
        if (::oxa::clippedAway(*this, state)) return;                                  \
        ::oxa::ward::transmission(*this, api, state);                                  \
    }                                                                                  \
    void Class::transfer(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const {     \
        if (::oxa::clippedAway(*this, state)) return;                                  \
        ::oxa::ward::transfer(*this, api, state);                                      \
    }                                                                                  \
    void Class::sample(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const {       \
        if (::oxa::clippedAway(*this, state)) return;                                  \
        ::oxa::ward::sample(*this, api, state);                                        \
    }
