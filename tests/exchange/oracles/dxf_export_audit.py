"""Reads the export sample with ezdxf: its audit finds no error, the modelspace holds the
entities written, with their coordinates and layers (a name outside ASCII read back as itself),
and the header's extents are the box of the curves written (the sample is described in
DxfExportSample.h). Exits with 77 (skipped) when ezdxf is not installed."""
import math
import sys

try:
    import ezdxf
except ImportError:
    print("skipped: ezdxf (Debian python3-ezdxf) is not installed")
    sys.exit(77)

TOLERANCE = 1e-8
ARC_FIT = 0.01  # the arc-fit tolerance the ellipse is written within
UTF8_LAYER = "Größe Ø"
ELLIPSE_TURN = math.radians(30)
SAMPLES = 100000  # points along an arc for its box


def curve_points(entity):
    kind = entity.dxftype()
    if kind == "LINE":
        return [entity.dxf.start, entity.dxf.end]
    if kind == "POINT":
        return [entity.dxf.location]
    if kind == "POLYLINE":
        return [v.dxf.location for v in entity.vertices]
    start, end = (0.0, 360.0) if kind == "CIRCLE" else (entity.dxf.start_angle, entity.dxf.end_angle)
    if end < start:
        end += 360.0
    return list(entity.vertices([start + (end - start) * i / SAMPLES for i in range(SAMPLES + 1)]))


def near(a, b, tolerance=TOLERANCE):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def main(path):
    problems = []
    doc = ezdxf.readfile(path)
    if doc.dxfversion != "AC1009":
        problems.append("version %s" % doc.dxfversion)
    auditor = doc.audit()
    if auditor.has_errors or auditor.has_fixes:
        problems.append("audit: %s %s" % ([str(e.message) for e in auditor.errors],
                                          [str(f.message) for f in auditor.fixes]))
    names = sorted(layer.dxf.name for layer in doc.layers)
    if UTF8_LAYER not in names:
        problems.append("layer names %s" % names)
    entities = list(doc.modelspace())
    kinds = [e.dxftype() for e in entities]
    if kinds[:6] != ["LINE", "CIRCLE", "ARC", "ARC", "POLYLINE", "POINT"]:
        problems.append("kinds %s" % kinds)
        print("\n".join(problems))
        return 1
    line, circle, arc, clockwise, polyline, point = entities[:6]
    if not (near(line.dxf.start, (0, 0, 0)) and near(line.dxf.end, (10, 5, 0))):
        problems.append("line %s %s" % (line.dxf.start, line.dxf.end))
    if line.dxf.layer != "Top Layer" or line.dxf.color != 1 or line.dxf.linetype != "DASHED":
        problems.append("line style %s %s %s" % (line.dxf.layer, line.dxf.color, line.dxf.linetype))
    if not (near(circle.dxf.center, (1, 2, 0)) and near([circle.dxf.radius], [5])):
        problems.append("circle %s %s" % (circle.dxf.center, circle.dxf.radius))
    for name, entity, centre, radius, start, end in (
        ("ccw arc", arc, (20, 0, 0), 3, 0, 90),
        ("cw arc written counter-clockwise", clockwise, (30, 0, 0), 2, 0, 90),
    ):
        values = (entity.dxf.radius, entity.dxf.start_angle, entity.dxf.end_angle)
        if not (near(entity.dxf.center, centre) and near(values, (radius, start, end))
                and near(entity.dxf.extrusion, (0, 0, 1))):
            problems.append("%s %s %s" % (name, entity.dxf.center, values))
    vertices = [tuple(v.dxf.location)[:2] for v in polyline.vertices]
    expected = [(40, 0), (44, 0), (44, 3), (40, 3)]
    if not polyline.is_closed or len(vertices) != 4 or not all(near(v, e) for v, e in zip(vertices, expected)):
        problems.append("polyline closed=%s %s" % (polyline.is_closed, vertices))
    if not near(point.dxf.location, (50, 1, 0)):
        problems.append("point %s" % (point.dxf.location,))
    # The ellipse about (60, 0) with semi-axes 4 and 2, turned by 30 degrees: lines and arcs on
    # its layer whose ends lie on it.
    pieces = entities[6:]
    if not pieces or any(e.dxftype() not in ("LINE", "ARC") for e in pieces):
        problems.append("ellipse pieces %s" % [e.dxftype() for e in pieces])
    if any(e.dxf.layer != UTF8_LAYER for e in pieces):
        problems.append("ellipse layers %s" % sorted({e.dxf.layer for e in pieces}))
    for piece in pieces:
        if piece.dxftype() == "LINE":
            ends = [piece.dxf.start, piece.dxf.end]
        else:
            c, r = piece.dxf.center, piece.dxf.radius
            ends = [(c[0] + r * math.cos(math.radians(a)), c[1] + r * math.sin(math.radians(a)))
                    for a in (piece.dxf.start_angle, piece.dxf.end_angle)]
        for x, y in ((e[0], e[1]) for e in ends):
            u = (x - 60) * math.cos(ELLIPSE_TURN) + y * math.sin(ELLIPSE_TURN)
            v = -(x - 60) * math.sin(ELLIPSE_TURN) + y * math.cos(ELLIPSE_TURN)
            off = abs((u / 4) ** 2 + (v / 2) ** 2 - 1)
            if off > ARC_FIT:
                problems.append("ellipse piece end (%f, %f) off the ellipse" % (x, y))
    if len(entities) != 6 + len(pieces):
        problems.append("entity count %d" % len(entities))
    # The extents: the box of every curve written, within 1e-6 of its diagonal.
    points = [p for e in entities for p in curve_points(e)]
    box = (min(p[0] for p in points), min(p[1] for p in points), max(p[0] for p in points), max(p[1] for p in points))
    header = (doc.header["$EXTMIN"][0], doc.header["$EXTMIN"][1], doc.header["$EXTMAX"][0], doc.header["$EXTMAX"][1])
    diagonal = math.hypot(box[2] - box[0], box[3] - box[1])
    if any(abs(h - b) > 1e-6 * diagonal for h, b in zip(header, box)):
        problems.append("extents %s, the curves' box %s" % (header, box))
    print("\n".join(problems) if problems else "ezdxf reads %d entities as written" % len(entities))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
