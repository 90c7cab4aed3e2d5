# A particle system with one dict per particle: spawned each frame, moved by
# gravity and wind, aged, and culled into a new list.
GRAVITY = 0.2
WIND = 0.01

def spawn(i):
    return {"x": 100.0, "y": 50.0, "vx": (i % 7 - 3) * 0.5, "vy": -(i % 5) * 0.8,
            "life": 40 + i % 30, "kind": "spark" if i % 3 else "smoke"}

def run():
    particles = []
    spawned = 0
    for frame in range(100):
        for k in range(20):
            particles.append(spawn(spawned))
            spawned += 1
        alive = []
        for p in particles:
            p["vy"] += GRAVITY
            p["vx"] += WIND
            p["x"] += p["vx"]
            p["y"] += p["vy"]
            p["life"] -= 1
            if p["life"] > 0 and p["y"] < 400.0:
                alive.append(p)
        particles = alive
    sx = 0.0
    smoke = 0
    for p in particles:
        sx += p["x"]
        if p["kind"] == "smoke":
            smoke += 1
    return len(particles), smoke, round(sx, 3)
