# The demo of Score: the arrow keys steer the basket under the falling
# stars, and each one caught is worth ten points.

basket = None
drops = 0


def start():
    global basket
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.1, 0.12, 0.3)))
    world.spawn(x=0, y=166, layer=1, shape=Rect(320, 14, fill=(0.22, 0.3, 0.5)))
    basket = world.spawn(name="basket", x=150, y=154, layer=20, shape=Rect(24, 10, fill=(0.95, 0.7, 0.3)))


def update():
    global drops
    if input.keyboard.left.down:
        basket.x -= 120 * time.dt
    if input.keyboard.right.down:
        basket.x += 120 * time.dt
    basket.x = max(0, min(296, basket.x))
    if time.frame % 20 == 1:
        drops += 1
        world.spawn(x=40 + (drops * 97) % 240, y=-6, layer=10, shape=Circle(4, fill=(1, 0.9, 0.35)), Star=True)
    for star in world.all('Star'):
        star.y += 70 * time.dt
        if star.y > 150 and star.y < 162 and abs(star.x - (basket.x + 12)) < 16:
            world.destroy(star)
            score.add(10)
        elif star.y > 190:
            world.destroy(star)
