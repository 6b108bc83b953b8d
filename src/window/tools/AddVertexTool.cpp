#include "window/tools/AddVertexTool.h"

#include "window/SceneDocument.h"

void TAddVertexTool::MouseDown(const TMouseInput& Input) {
  // A fixed vertex reads none of the mass controls.
  if (FFixed)
    FDocument.AddVertex(QStringLiteral("pridanie pevného vrcholu"), Input.X, Input.Y, 0);
  else
    FDocument.AddVertex(QStringLiteral("pridanie vrcholu"), Input.X, Input.Y, FSettings.NewVertexMass());
}
