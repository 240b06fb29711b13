// The Ward material's parameter block: the 96 parameters every member of the Ward family
// registers first, in this order, after its vertex inputs (OXA_PHYSICAL_VERTEX).
#pragma once

#include "frame/params.h"
#include "library/physical_inputs.h"

// A variant appends its graph rows after these: OXA_WARD_PARAMS(P) <graph rows>.
// clang-format off
#define OXA_WARD_PARAMS(P)                                  \
    P(TextureSampler1D, u_globalClippingMap, )              \
    P(bool, u_globalClippingMapEnable, )                    \
    P(int, u_procedureMapEnable, )                          \
    P(Vec3f, u_procedureMapTiling, 1.0f, 1.0f, 1.0f)        \
    P(float, u_procedureMapAmount, )                        \
    P(TextureSampler1D, u_smokeMap, )                       \
    P(bool, u_normal0MapEnable, )                           \
    P(TextureSampler2D, u_normal0Map, )                     \
    P(bool, u_normal0AmountMapEnable, )                     \
    P(TextureSampler2D, u_normal0AmountMap, )               \
    P(Mat3f, u_normal0AmountTransform, )                    \
    P(float, u_normal0Amount, )                             \
    P(Mat3f, u_normal0Transform, )                          \
    P(bool, u_normal1MapEnable, )                           \
    P(TextureSampler2D, u_normal1Map, )                     \
    P(float, u_normal1Amount, )                             \
    P(Mat3f, u_normal1Transform, )                          \
    P(bool, u_normal1AsShadingNormal, )                     \
    P(bool, u_diffuseMapEnable, )                           \
    P(TextureSampler2D, u_diffuseMap, )                     \
    P(Vec3f, u_diffuseColor, )                              \
    P(Mat3f, u_diffuseTransform, )                          \
    P(float, u_diffuseAmount, 1.0f)                         \
    P(int, u_imageFadeEnable, )                             \
    P(float, u_imageFade, 1.0f)                             \
    P(TextureSampler2D, u_imageFadeMap, )                   \
    P(Mat3f, u_imageFadeTransform, )                        \
    P(float, u_imageFadeAmount, 1.0f)                       \
    P(Vec3f, u_imageFadeColor, )                            \
    P(bool, u_specularMapEnable, )                          \
    P(TextureSampler2D, u_specularMap, )                    \
    P(Vec3f, u_specularColor, 1.0f, 1.0f, 1.0f)             \
    P(Mat3f, u_specularTransform, )                         \
    P(float, u_specularAmount, 1.0f)                        \
    P(bool, u_roughMapEnable, )                             \
    P(TextureSampler2D, u_roughMap, )                       \
    P(float, u_roughValue, 0.01f)                           \
    P(Mat3f, u_roughTransform, )                            \
    P(float, u_roughAmount, 1.0f)                           \
    P(float, u_reflectGlossyValue, )                        \
    P(bool, u_refractGlossyMapEnable, )                     \
    P(TextureSampler2D, u_refractGlossyMap, )               \
    P(Mat3f, u_refractGlossyTransform, )                    \
    P(float, u_refractGlossyAmount, 1.0f)                   \
    P(float, u_refractGlossyValue, )                        \
    P(bool, u_anisotropyMapEnable, )                        \
    P(TextureSampler2D, u_anisotropyMap, )                  \
    P(float, u_anisotropyValue, 1.0f)                       \
    P(Mat3f, u_anisotropyTransform, )                       \
    P(float, u_anisotropyAmount, 1.0f)                      \
    P(bool, u_anisoRotationMapEnable, )                     \
    P(TextureSampler2D, u_anisoRotationMap, )               \
    P(float, u_anisoRotationValue, )                        \
    P(Mat3f, u_anisoRotationTransform, )                    \
    P(float, u_anisoRotationAmount, 1.0f)                   \
    P(float, u_brdfCurvePower, )                            \
    P(bool, u_brdf00ReflectMapEnable, )                     \
    P(TextureSampler2D, u_brdf00ReflectMap, )               \
    P(Mat3f, u_brdf00ReflectTransform, )                    \
    P(float, u_brdf00ReflectAmount, 1.0f)                   \
    P(float, u_brdf00Reflectivity, 0.1f)                    \
    P(bool, u_brdf90ReflectMapEnable, )                     \
    P(TextureSampler2D, u_brdf90ReflectMap, )               \
    P(Mat3f, u_brdf90ReflectTransform, )                    \
    P(float, u_brdf90Reflectivity, 1.0f)                    \
    P(float, u_brdf90ReflectAmount, 1.0f)                   \
    P(float, u_reflectivity, 1.0f)                          \
    P(bool, u_isMetal, )                                    \
    P(bool, u_transparency, )                               \
    P(bool, u_transparencyMapEnable, )                      \
    P(TextureSampler2D, u_transparencyMap, )                \
    P(float, u_transparencyValue, )                         \
    P(Mat3f, u_transparencyTransform, )                     \
    P(float, u_transparencyFade, )                          \
    P(float, u_ior, 1.33f)                                  \
    P(float, u_transparencyAmount, 1.0f)                    \
    P(bool, u_translucencyMapEnable, )                      \
    P(TextureSampler2D, u_translucencyMap, )                \
    P(float, u_translucencyValue, )                         \
    P(Mat3f, u_translucencyTransform, )                     \
    P(float, u_translucencyAmount, 1.0f)                    \
    P(bool, u_cutoutMapEnable, )                            \
    P(TextureSampler2D, u_cutoutMap, )                      \
    P(Mat3f, u_cutoutTransform, )                           \
    P(float, u_cutoutAmount, 1.0f)                          \
    P(bool, u_additionalMapEnable, )                        \
    P(TextureSampler2D, u_additionalMap, )                  \
    P(Vec3f, u_additionalColor, )                           \
    P(Mat3f, u_additionalMapTransform, )                    \
    P(float, u_additionalAmount, 1.0f)                      \
    P(bool, u_cosineUsesBump, )                             \
    P(bool, u_reflectionHighlightOnly, )                    \
    P(bool, u_isDecal, )                                    \
    P(Mat4f, u_decalTransform, )                            \
    P(bool, u_commonTintEnable, )                           \
    P(Vec4f, u_commonTintColor, 1.0f, 1.0f, 1.0f, 1.0f)
// clang-format on
