# A small shooter to build on: Left and Right move the ship, Space fires.
# Bugs drift down from the top; each one you hit is a point. A bug that
# lands ends the round, and Space starts the next one.
# Make it yours: change the speeds below, how often a bug comes
# (BUG_EVERY, in frames), or the ship's tint in start(). Every picture is a
# file of the project (ship.png, bug.png, shot.png, puff.png, star.png):
# draw over them in the Pixel Art workspace and the game shows your art.

SHIP_SPEED: tune(40, 300) = 150
SHOT_SPEED: tune(100, 500) = 260
BUG_SPEED: tune(5, 80) = 20
BUG_EVERY: tune(10, 120) = 45

NIGHT = (0.05, 0.05, 0.15)
LANDED = (0.35, 0.08, 0.12)
STARS = [[30, 70], [268, 92], [120, 20], [200, 130], [60, 150], [290, 30]]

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
    for place in STARS:
        world.spawn(x=place[0], y=place[1], layer=1, sprite=Sprite("star"), Star=True)
    label = world.spawn(x=6, y=4, layer=200, text=Text('Score: 0'))
    ship = world.spawn(x=152, y=156, layer=3, sprite=Sprite("ship", tile=(0, 0, 16, 16)), Ship=True)
    # The tint multiplies every pixel of the picture: white shows it as drawn.
    ship.color = (1, 1, 1)


def fly_and_fire():
    global reload
    # Speeds are pixels a second; time.dt is how long one frame lasts.
    if input.keyboard.left.down:
        ship.x -= SHIP_SPEED * time.dt
    if input.keyboard.right.down:
        ship.x += SHIP_SPEED * time.dt
    ship.x = max(0, min(304, ship.x))
    # ship.png has two pictures of the ship, its flame flickering.
    ship.sprite = Sprite("ship", tile=(0, (int(time.t * 8) % 2) * 16, 16, 16))
    # A short wait between shots; lower 12 to fire faster.
    reload = max(0, reload - 1)
    if input.keyboard.space.down and reload == 0:
        world.spawn(x=ship.x, y=ship.y - 12, layer=2, sprite=Sprite("shot"), Shot=True)
        reload = 12


def move_bugs_and_shots():
    global timer, score, landed
    timer += 1
    if timer >= BUG_EVERY:
        timer = 0
        world.spawn(x=random.randint(8, 300), y=-16, layer=2, sprite=Sprite("bug", tile=(0, 0, 16, 16)), Bug=True)
    for bug in world.all('Bug'):
        bug.y += BUG_SPEED * time.dt
        bug.sprite = Sprite("bug", tile=(0, (int(time.t * 4) % 2) * 16, 16, 16))
        if bug.y > 156:
            landed = True
    for shot in world.all('Shot'):
        shot.y -= SHOT_SPEED * time.dt
        hit = None
        for bug in world.all('Bug'):
            if abs(bug.x - shot.x) < 10 and abs(bug.y - shot.y) < 10:
                hit = bug
        if hit is not None:
            world.spawn(x=hit.x, y=hit.y, layer=2, sprite=Sprite("puff", tile=(0, 0, 16, 16)), Puff={'age': 0})
            world.destroy(hit)
            score += 1
        if hit is not None or shot.y < -16:
            world.destroy(shot)
    # puff.png has four pictures of a puff of smoke; each lasts four frames.
    for puff in world.all('Puff'):
        puff.Puff.age += 1
        if puff.Puff.age >= 16:
            world.destroy(puff)
        else:
            puff.sprite = Sprite("puff", tile=(0, (puff.Puff.age // 4) * 16, 16, 16))


def update():
    global landed, score, timer
    for star in world.all('Star'):
        star.y += 6 * time.dt
        if star.y > 180:
            star.y -= 196
    if landed:
        sky.shape = Rect(320, 180, fill=LANDED)
        label.text = Text('Score: ' + str(score) + '  -  a bug landed! Space plays again')
        if input.keyboard.space.pressed:
            for thing in world.all('Bug') + world.all('Shot') + world.all('Puff'):
                world.destroy(thing)
            sky.shape = Rect(320, 180, fill=NIGHT)
            landed = False
            score = 0
            timer = 0
        return
    fly_and_fire()
    move_bugs_and_shots()
    label.text = Text('Score: ' + str(score))
