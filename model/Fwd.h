// Forward declarations of the object model's classes and records.
#pragma once

class GDevice;
class GList;
class GLink;
class GModelContainer;
class GObject;
class GPlane;
class GRefPosList;
class GRoot;
class GSelectListBase;
class GSelection;
class GStore;
struct GEditGuideContext;
struct GHandleDrag;
struct GNotification;
struct PickHit;
struct SelectionBox;
struct SnapQuery;
struct SnapResult;
struct TransformRequest;
