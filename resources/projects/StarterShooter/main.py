# A small shooter to build on: Left and Right move the ship, Space fires.
# Bugs drift down from the top; each one you hit is a point. A bug that
# lands ends the round, and Space starts the next one.
# Make it yours: change the speeds below, how often a bug comes
# (BUG_EVERY, in frames), or the colours (red, green, blue from 0 to 1).

SHIP_SPEED: tune(40, 300) = 150
SHOT_SPEED: tune(100, 500) = 260
BUG_SPEED: tune(5, 80) = 20
BUG_EVERY: tune(10, 120) = 45

NIGHT = (0.05, 0.05, 0.15)
LANDED = (0.35, 0.08, 0.12)

ship = None
sky = None
label = None
score = 0
timer = 0
reload = 0
landed = False


def start():
    global ship, sky, label
    # The sky is on layer 0, the back, so the score's text shows over it.
    sky = world.spawn(x=0, y=0, shape=Rect(320, 180, fill=NIGHT), layer=0)
    label = world.spawn(x=6, y=4, layer=200, text=Text('Score: 0'))
    # The ship's shape is a triangle: its three corners, measured from the ship.
    ship = world.spawn(x=152, y=160, shape=Triangle(0, 12, 8, 0, 16, 12, fill=(0.4, 0.7, 1)),
                       Ship=True)


def fly_and_fire():
    global reload
    # Speeds are pixels a second; time.dt is how long one frame lasts.
    if input.keyboard.left.down:
        ship.x -= SHIP_SPEED * time.dt
    if input.keyboard.right.down:
        ship.x += SHIP_SPEED * time.dt
    ship.x = max(0, min(304, ship.x))
    # A short wait between shots; lower 12 to fire faster.
    reload = max(0, reload - 1)
    if input.keyboard.space.down and reload == 0:
        world.spawn(x=ship.x + 7, y=ship.y - 6, shape=Rect(2, 6, fill=(1, 1, 0.6)), Shot=True)
        reload = 12


def move_bugs_and_shots():
    global timer, score, landed
    timer += 1
    if timer >= BUG_EVERY:
        timer = 0
        world.spawn(x=random.randint(8, 300), y=-10, shape=Circle(6, fill=(0.4, 0.85, 0.35)),
                    Bug=True)
    for bug in world.all('Bug'):
        bug.y += BUG_SPEED * time.dt
        if bug.y > 160:
            landed = True
    for shot in world.all('Shot'):
        shot.y -= SHOT_SPEED * time.dt
        hit = None
        for bug in world.all('Bug'):
            if abs(bug.x - shot.x) < 9 and abs(bug.y - shot.y) < 9:
                hit = bug
        if hit is not None:
            world.destroy(hit)
            score += 1
        if hit is not None or shot.y < -8:
            world.destroy(shot)


def update():
    global landed, score, timer
    if landed:
        sky.shape = Rect(320, 180, fill=LANDED)
        label.text = Text('Score: ' + str(score) + '  -  a bug landed! Space plays again')
        if input.keyboard.space.pressed:
            for thing in world.all('Bug') + world.all('Shot'):
                world.destroy(thing)
            sky.shape = Rect(320, 180, fill=NIGHT)
            landed = False
            score = 0
            timer = 0
        return
    fly_and_fire()
    move_bugs_and_shots()
    label.text = Text('Score: ' + str(score))
