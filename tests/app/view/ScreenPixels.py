"""Reads a screenshot saved as raw 8-bit RGB and answers one question about its pixels.

  ScreenPixels.py FILE WIDTH pixel X Y          -> "R G B"
  ScreenPixels.py FILE WIDTH box R G B X0 Y0 X1 Y1
        -> "XMIN YMIN XMAX YMAX" of the pixels of exactly that colour inside the rectangle
           (inclusive corners), "none" when there is none
  ScreenPixels.py FILE WIDTH runs R G B X Y0 Y1
        -> the number of runs of 4 or more pixels of exactly that colour in column X, rows Y0..Y1
"""
import sys


def main():
    path, width, question = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    data = open(path, "rb").read()

    def at(x, y):
        i = 3 * (y * width + x)
        return tuple(data[i:i + 3])

    args = [int(a) for a in sys.argv[4:]]
    if question == "pixel":
        print("%d %d %d" % at(args[0], args[1]))
    elif question == "box":
        colour = tuple(args[0:3])
        x0, y0, x1, y1 = args[3:7]
        found = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if at(x, y) == colour]
        if not found:
            print("none")
        else:
            xs = [p[0] for p in found]
            ys = [p[1] for p in found]
            print("%d %d %d %d" % (min(xs), min(ys), max(xs), max(ys)))
    elif question == "runs":
        colour = tuple(args[0:3])
        x, y0, y1 = args[3:6]
        runs = 0
        length = 0
        for y in range(y0, y1 + 2):
            if y <= y1 and at(x, y) == colour:
                length += 1
                continue
            if length >= 4:
                runs += 1
            length = 0
        print(runs)
    else:
        sys.exit("unknown question " + question)


main()
