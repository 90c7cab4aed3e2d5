# 1,000 entity dicts of x, y, vx and vy stepped by a function for 300
# frames, with a behaviour looked up by kind and a closure for the bounds.
def make_clamp(low, high):
    def clamp(v):
        if v < low:
            return low
        if v > high:
            return high
        return v
    return clamp

def walk(e, clamp):
    e["x"] = clamp(e["x"] + e["vx"])
    e["y"] = clamp(e["y"] + e["vy"])

def fall(e, clamp):
    e["vy"] += 0.1
    e["y"] = clamp(e["y"] + e["vy"])

def run():
    behaviours = {"walker": walk, "faller": fall}
    clamp = make_clamp(0.0, 500.0)
    entities = []
    for i in range(1000):
        entities.append({"x": float(i % 500), "y": float(i // 2), "vx": (i % 5 - 2) * 0.5,
                         "vy": (i % 3 - 1) * 0.25, "kind": "walker" if i % 4 else "faller"})
    for frame in range(300):
        for e in entities:
            behaviours[e["kind"]](e, clamp)
    sx = 0.0
    sy = 0.0
    for e in entities:
        sx += e["x"]
        sy += e["y"]
    return round(sx, 3), round(sy, 3)
