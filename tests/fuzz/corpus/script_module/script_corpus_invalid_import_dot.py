# expect: 14
import a.
