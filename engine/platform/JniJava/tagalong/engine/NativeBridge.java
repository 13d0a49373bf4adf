package tagalong.engine;

import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.lang.reflect.Proxy;

/**
 * The Java half of the engine's interop: native code names classes, methods and fields as text
 * and passes boxed arguments; this class finds the member whose parameters fit (an Integer
 * fits only an int, a Float only a float) and calls it. Exceptions thrown by the member reach
 * native code as they are, not wrapped.
 */
public final class NativeBridge {
  private NativeBridge() {}

  public static Object construct(String className, Object[] args) throws Throwable {
    Class<?> type = Class.forName(className);
    for (Constructor<?> c : type.getConstructors()) {
      if (fits(c.getParameterTypes(), args)) {
        try {
          return c.newInstance(args);
        } catch (InvocationTargetException e) {
          throw e.getCause();
        }
      }
    }
    throw new NoSuchMethodException(className + ".<init>" + describe(args));
  }

  public static Object call(Object target, String name, Object[] args) throws Throwable {
    return invoke(find(target.getClass(), name, args, false), target, args);
  }

  public static Object callStatic(String className, String name, Object[] args) throws Throwable {
    return invoke(find(Class.forName(className), name, args, true), null, args);
  }

  public static Object getStatic(String className, String field) throws Throwable {
    return Class.forName(className).getField(field).get(null);
  }

  /** A proxy implementing the named interface; its calls go to the native handler `id`. */
  public static Object implement(String interfaceName, long id) throws Throwable {
    Class<?> type = Class.forName(interfaceName);
    return Proxy.newProxyInstance(type.getClassLoader(), new Class<?>[] {type}, new Handler(id));
  }

  private static native void invokeNative(long id, String method, Object[] args);

  private static final class Handler implements InvocationHandler {
    private final long id;

    Handler(long id) {
      this.id = id;
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
      if (method.getDeclaringClass() == Object.class) {
        switch (method.getName()) {
          case "equals":
            return proxy == args[0];
          case "hashCode":
            return System.identityHashCode(proxy);
          default:
            return "NativeBridge.Handler#" + id;
        }
      }
      invokeNative(id, method.getName(), args == null ? new Object[0] : args);
      return null;
    }
  }

  private static Method find(Class<?> type, String name, Object[] args, boolean isStatic)
      throws NoSuchMethodException {
    for (Method m : type.getMethods()) {
      if (m.getName().equals(name)
          && Modifier.isStatic(m.getModifiers()) == isStatic
          && fits(m.getParameterTypes(), args)) {
        return m;
      }
    }
    throw new NoSuchMethodException(type.getName() + "." + name + describe(args));
  }

  private static Object invoke(Method m, Object target, Object[] args) throws Throwable {
    try {
      m.setAccessible(true);  // a public method of a class that is not itself public
    } catch (RuntimeException e) {
      // left as it is: the call below says whether it may be made
    }
    try {
      return m.invoke(target, args);
    } catch (InvocationTargetException e) {
      throw e.getCause();
    }
  }

  private static boolean fits(Class<?>[] types, Object[] args) {
    if (types.length != args.length) return false;
    for (int i = 0; i < types.length; ++i) {
      Class<?> t = types[i];
      Object a = args[i];
      if (t == int.class) {
        if (!(a instanceof Integer)) return false;
      } else if (t == float.class) {
        if (!(a instanceof Float)) return false;
      } else if (t == boolean.class) {
        if (!(a instanceof Boolean)) return false;
      } else if (t.isPrimitive()) {
        return false;
      } else if (a != null && !t.isInstance(a)) {
        return false;
      }
    }
    return true;
  }

  private static String describe(Object[] args) {
    StringBuilder s = new StringBuilder("(");
    for (int i = 0; i < args.length; ++i) {
      if (i > 0) s.append(", ");
      s.append(args[i] == null ? "null" : args[i].getClass().getSimpleName());
    }
    return s.append(")").toString();
  }
}
