// Camera, Light and Material: plain records of the view and lighting parameters.
#pragma once

#include <QVector3D>
#include <QVector4D>

struct Camera {
  QVector3D eye{0.f, 0.f, 2.f};
  QVector3D center{0.f, 0.f, 0.f};
  QVector3D up{0.f, 1.f, 0.f};
};

struct Light {
  QVector4D position{0.f, 0.f, 3.f, 0.f};
  QVector4D ambient{0.1f, 0.1f, 0.1f, 1.f};
  QVector4D diffuse{0.9f, 0.9f, 0.9f, 1.f};
  QVector4D specular{0.9f, 0.9f, 0.9f, 1.f};
};

struct Material {
  QVector4D ambient{1.f, 1.f, 1.f, 1.f};
  QVector4D diffuse{0.6f, 0.6f, 0.6f, 1.f};
  QVector4D specular{0.4f, 0.4f, 0.4f, 1.f};
  double shininess = 200;
  Material() = default;
  // The diffuse colour of a reference (built-in table, |ref| mod 39); its opacity stays 1.
  explicit Material(int ref);
};
