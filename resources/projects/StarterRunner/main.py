# An endless runner to build on: the hero runs by itself, Space or Up
# jumps. Jump the crates; the score is how far you ran. Hitting a crate
# ends the run, and Space runs again.
# Make it yours: change the jump, how fast the run gets quicker (SPEED_UP),
# or the crates' sizes in new_crate().

GRAVITY: tune(200, 1500) = 900
JUMP_SPEED: tune(100, 500) = 330
START_SPEED: tune(40, 240) = 110
SPEED_UP: tune(0, 20) = 4

GROUND = 150

hero = None
label = None
vy = 0.0
speed = START_SPEED
distance = 0.0
gap = 150.0
crashed = False


def start():
    global hero, label
    # The sky is on layer 0, the back, so the distance's text shows over it.
    world.spawn(x=0, y=0, shape=Rect(320, 180, fill=(0.55, 0.8, 0.95)), layer=0)
    world.spawn(x=0, y=GROUND, shape=Rect(320, 30, fill=(0.5, 0.35, 0.2)), layer=1)
    # Stripes on the ground that slide past, so the run looks fast.
    for i in range(9):
        world.spawn(x=i * 40, y=GROUND + 8, shape=Rect(20, 3, fill=(0.4, 0.28, 0.15)), layer=2,
                    Stripe=True)
    label = world.spawn(x=6, y=4, layer=200, text=Text('Distance: 0 m', color=(0.1, 0.1, 0.2)))
    hero = world.spawn(x=40, y=GROUND - 14, shape=Rect(10, 14, fill=(0.9, 0.3, 0.3)), Hero=True)


def new_crate():
    # Crates of a random height, some way off the right edge.
    size = random.randint(10, 22)
    world.spawn(x=330, y=GROUND - size, shape=Rect(size, size, fill=(0.75, 0.5, 0.25)),
                Crate={'size': size})


def jump():
    global vy
    on_ground = hero.y >= GROUND - 14
    if on_ground and (input.keyboard.space.pressed or input.keyboard.up.pressed):
        vy = -JUMP_SPEED
    # Speeds are pixels a second; time.dt is how long one frame lasts.
    vy += GRAVITY * time.dt
    hero.y = min(GROUND - 14, hero.y + vy * time.dt)


def run():
    global speed, distance, gap, crashed
    speed += SPEED_UP * time.dt
    distance += speed * time.dt
    gap -= speed * time.dt
    if gap <= 0:
        new_crate()
        gap = random.randint(120, 260)
    for stripe in world.all('Stripe'):
        stripe.x -= speed * time.dt
        if stripe.x < -40:
            stripe.x += 360
    for crate in world.all('Crate'):
        crate.x -= speed * time.dt
        s = crate.Crate.size
        if crate.x < -30:
            world.destroy(crate)
        elif crate.x < hero.x + 10 and crate.x + s > hero.x and hero.y + 14 > crate.y:
            crashed = True


def update():
    global crashed, speed, distance, vy
    if crashed and input.keyboard.space.pressed:
        for crate in world.all('Crate'):
            world.destroy(crate)
        crashed = False
        speed = START_SPEED
        distance = 0.0
        vy = 0.0
    if not crashed:
        jump()
        run()
    metres = str(int(distance / 10)) + ' m'
    if crashed:
        label.text = Text('Crashed at ' + metres + '  -  Space runs again',
                          color=(0.6, 0.1, 0.1))
    else:
        label.text = Text('Distance: ' + metres, color=(0.1, 0.1, 0.2))
