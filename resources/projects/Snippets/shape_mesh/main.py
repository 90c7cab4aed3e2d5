# A Mesh draws many triangles at once: three points (six numbers) each.

def star_points(arms, outer, inner):
    # Triangles from the middle to each pair of neighbouring corners.
    points = []
    for i in range(arms * 2):
        a = i * math.pi / arms
        b = (i + 1) * math.pi / arms
        near = outer if i % 2 == 0 else inner
        far = inner if i % 2 == 0 else outer
        points += [0, 0, near * math.cos(a), near * math.sin(a), far * math.cos(b), far * math.sin(b)]
    return points


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.05, 0.15)))
    world.spawn(name="star", x=160, y=90,
                mesh=Mesh(points=star_points(5, 60, 24), fill=Color(1, 0.8, 0.2)))


def update():
    world.get("star").rotation += 1
